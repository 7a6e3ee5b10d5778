#include "game/battle/skills/SkillCutinObject.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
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

void SkillCutinObject::Describe(engine::TypeBuilder<SkillCutinObject>& t) {
  t.Field("mst_id", &SkillCutinObject::mst_id);
}

void SkillBGObject::Describe(engine::TypeBuilder<SkillBGObject>& t) {
  t.Field("mst_id", &SkillBGObject::mst_id);
}

}  // namespace game
