#include "game/battle/skills/SkillCutinObject.h"

#include "engine/core/SceneObject.h"
#include "game/battle/skills/SkillBGFactory.h"

namespace game {

void SkillCutinObject::Init(const std::string& magic_name) {
  magic_name_ = magic_name;
  is_finished_ = false;
}

void SkillBGObject::Finish() {
  if (SkillBGFactory* factory = SkillBGFactory::Instance(world())) factory->AddRecycle(this);
  object().SetActive(false);
}

}  // namespace game
