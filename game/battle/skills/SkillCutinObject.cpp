#include "game/battle/skills/SkillCutinObject.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/skills/SkillBGFactory.h"

namespace game {

void SkillCutinObject::Init(const std::string& magic_name) {
  if (initialized_) return;
  initialized_ = true;
  magic_name_ = magic_name;
  if (engine::Text* text = skill_name.Get()) text->text = magic_name;
  BattleObject::PlayBattleSE(world(), kSoundCutin);
  shown_seconds_ = 0;
  fading_ = fade_seconds > 0;
  SetFade(fading_ ? 0.0f : 1.0f);
  StartRoutine(CoWait());
}

void SkillCutinObject::Update() {
  if (!fading_) return;
  shown_seconds_ += static_cast<float>(world().time().delta);
  const float amount = std::min(1.0f, shown_seconds_ / fade_seconds);
  SetFade(amount);
  fading_ = amount < 1.0f;
}

void SkillCutinObject::SetFade(float amount) {
  if (auto* picture = object().GetComponent<engine::SpriteRenderer>())
    if (picture->material.HasFloat("_Fade")) picture->material.SetFloat("_Fade", amount);
}

engine::Routine SkillCutinObject::CoWait() {
  co_await engine::Seconds(duration);
  is_finished_ = true;
}

void SkillBGObject::Finish() {
  if (SkillBGFactory* factory = SkillBGFactory::Instance(world())) factory->AddRecycle(this);
  object().SetActive(false);
}

void SkillCutinObject::Describe(engine::TypeBuilder<SkillCutinObject>& t) {
  t.Field("mst_id", &SkillCutinObject::mst_id)
      .Field("duration", &SkillCutinObject::duration)
      .Field("text_delay", &SkillCutinObject::text_delay)
      .Field("fade_seconds", &SkillCutinObject::fade_seconds)
      .Field("skill_name", &SkillCutinObject::skill_name);
}

void SkillBGObject::Describe(engine::TypeBuilder<SkillBGObject>& t) {
  t.Field("mst_id", &SkillBGObject::mst_id);
}

}  // namespace game
