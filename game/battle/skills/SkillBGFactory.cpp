#include "game/battle/skills/SkillBGFactory.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/skills/SkillCutinObject.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"

namespace game {

namespace {
constexpr int kTutorialMagic = 10001;
}

void SkillBGFactory::PoolSkillBG() {
  std::vector<int> ids;
  const bool tutorial = MenuGameData::Instance(world()).IsTutorial;
  if (tutorial) {
    ids.push_back(kTutorialMagic);
  } else {
    for (const MstTsukaimaMagic& row : world().State<MasterTables>().Instance<MstTsukaimaMagic>().DataList())
      if (row.direction_type == DirectionType::Cutin) ids.push_back(row.mst_id);
  }
  pool_.Fill(*this, ids, tutorial);
}

void SkillBGFactory::SetDisactivePoolSkillBG() { pool_.HideAll(); }

SkillBGObject* SkillBGFactory::GetPooled(int mst_id) const { return pool_.GetPooled(mst_id); }

void SkillBGFactory::AddRecycle(SkillBGObject* backdrop) {
  if (backdrop == nullptr) return;
  for (const auto& r : recycle_objects_)
    if (r.Get() == backdrop) return;
  recycle_objects_.emplace_back(backdrop);
}

void SkillBGFactory::Describe(engine::TypeBuilder<SkillBGFactory>& t) {
  t.Field("root", &SkillBGFactory::root);
}

}  // namespace game
