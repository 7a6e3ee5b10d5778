#include "game/battle/skills/SkillCutinFactory.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/skills/SkillCutinObject.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstFamiliarRecords.h"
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

SkillCutinObject* SkillCutinFactory::Create(int tsukaima_mst_id, const std::string& magic_name) {
  const SkillCutinObject* pooled = GetPooled(tsukaima_mst_id);
  if (pooled == nullptr) return nullptr;
  engine::SceneObject* clone = world().Clone(pooled->object());
  if (clone == nullptr) return nullptr;
  clone->SetActive(false);
  clone->SetParent(root.Get());
  clone->SetActive(true);
  SkillCutinObject* cutin = clone->GetComponent<SkillCutinObject>();
  if (cutin == nullptr) {
    world().Destroy(clone);
    return nullptr;
  }
  cutin->mst_id = tsukaima_mst_id;
  cutin->Init(magic_name);
  return cutin;
}

void SkillCutinFactory::Describe(engine::TypeBuilder<SkillCutinFactory>& t) {
  t.Field("root", &SkillCutinFactory::root);
}

}  // namespace game
