#include "game/battle/skills/SkillCutinObject.h"

#include "engine/core/SceneObject.h"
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
  StartRoutine(CoWait());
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
      .Field("skill_name", &SkillCutinObject::skill_name);
}

void SkillBGObject::Describe(engine::TypeBuilder<SkillBGObject>& t) {
  t.Field("mst_id", &SkillBGObject::mst_id);
}

}  // namespace game
