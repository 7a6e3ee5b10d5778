#include "game/battle/skills/SkillCutinFactory.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/skills/SkillCutinObject.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"

namespace game {

void SkillCutinFactory::PoolSkillCutin() {
  std::vector<int> ids;
  const bool tutorial = MenuGameData::Instance(world()).IsTutorial;
  if (tutorial) {
    ids.push_back(PlayerEquipmentManager::kTutorialTsukaimaId);
  } else {
    for (const MstTsukaima& row : world().State<MasterTables>().Instance<MstTsukaima>().DataList())
      ids.push_back(row.mst_id);
  }
  pool_.Fill(*this, ids, tutorial);
}

void SkillCutinFactory::SetDisactivePoolSkillCutin() { pool_.HideAll(); }

SkillCutinObject* SkillCutinFactory::GetPooled(int mst_id) const { return pool_.GetPooled(mst_id); }

void SkillCutinFactory::Describe(engine::TypeBuilder<SkillCutinFactory>& t) {
  t.Field("root", &SkillCutinFactory::root);
}

}  // namespace game
