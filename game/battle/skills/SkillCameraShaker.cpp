#include "game/battle/skills/SkillCameraShaker.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/battle/scene/Scene_Battle.h"

namespace game {

void SkillCameraShaker::Update() {
  if (Scene_Battle* scene = Scene_Battle::Instance(world()))
    scene->Shake(max_shake, duration, horizontal, vertical);
}

void SkillCameraShaker::Describe(engine::TypeBuilder<SkillCameraShaker>& t) {
  t.Field("max_shake", &SkillCameraShaker::max_shake)
      .Field("duration", &SkillCameraShaker::duration)
      .Field("horizontal", &SkillCameraShaker::horizontal)
      .Field("vertical", &SkillCameraShaker::vertical);
}

}  // namespace game
