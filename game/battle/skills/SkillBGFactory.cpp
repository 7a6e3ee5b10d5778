#include "game/battle/skills/SkillBGFactory.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/skills/SkillCutinObject.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstFamiliarRecords.h"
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

SkillBGObject* SkillBGFactory::Create(int magic_mst_id) {
  for (auto it = recycle_objects_.begin(); it != recycle_objects_.end(); ++it) {
    SkillBGObject* waiting = it->Get();
    if (waiting == nullptr || waiting->mst_id != magic_mst_id) continue;
    recycle_objects_.erase(it);
    waiting->object().SetActive(true);
    return waiting;
  }
  const SkillBGObject* pooled = GetPooled(magic_mst_id);
  if (pooled == nullptr) return nullptr;
  engine::SceneObject* clone = world().Clone(pooled->object());
  if (clone == nullptr) return nullptr;
  clone->SetActive(true);
  clone->SetParent(root.Get());
  SkillBGObject* backdrop = clone->GetComponent<SkillBGObject>();
  if (backdrop == nullptr) {
    world().Destroy(clone);
    return nullptr;
  }
  backdrop->mst_id = magic_mst_id;
  return backdrop;
}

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
