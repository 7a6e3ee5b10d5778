#include "game/battle/SkillCutinFactory.h"

#include "engine/core/World.h"
#include "game/battle/SkillCutinObject.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"

namespace game {

namespace {
constexpr int kTutorialTsukaima = 100;
}

SkillCutinFactory* SkillCutinFactory::Instance(engine::World& world) { return world.Service<SkillCutinFactory>(); }

void SkillCutinFactory::Awake() { world().SetService<SkillCutinFactory>(this); }

void SkillCutinFactory::OnDestroy() { world().ClearService<SkillCutinFactory>(this); }

void SkillCutinFactory::PoolSkillCutin() {
  is_pooled_ = false;
  arrived_ = 0;
  std::vector<int> ids;
  const bool tutorial = MenuGameData::Instance(world()).IsTutorial;
  if (tutorial) {
    ids.push_back(kTutorialTsukaima);
  } else {
    for (const MstTsukaima& row : world().State<MasterTables>().Instance<MstTsukaima>().DataList())
      ids.push_back(row.mst_id);
  }
  pool_max_ = static_cast<int>(ids.size());
  if (pool_max_ == 0) is_pooled_ = true;
  for (int id : ids) Request(id, tutorial);
}

void SkillCutinFactory::Request(int mst_id, bool built_in) {
  engine::Ref<SkillCutinFactory> self(this);
  auto arrived = [self, mst_id](engine::SceneObject* o) {
    if (SkillCutinFactory* f = self.Get())
      f->Arrived(mst_id, o);
    else if (o)
      o->world().Destroy(o);
  };
  const std::string name = PrefabName::SkillCutin(mst_id);
  const engine::RoutineId handle =
      built_in ? PrefabFactory::CreateFromResource(world(), name, PrefabFactory::PrefabType::SkillCutin, arrived)
               : PrefabFactory::CreateFromAssetBundle(world(), name, PrefabFactory::PrefabType::SkillCutin, arrived);
  if (handle == 0) {
    world().log().Warning("SkillCutin生成失敗 :" + name);
    CountArrival();
  }
}

void SkillCutinFactory::Arrived(int mst_id, engine::SceneObject* o) {
  SkillCutinObject* cutin = o ? o->GetComponent<SkillCutinObject>() : nullptr;
  if (cutin == nullptr) {
    world().log().Warning("SkillCutin生成失敗 :" + PrefabName::SkillCutin(mst_id));
    if (o) world().Destroy(o);
  } else {
    o->SetParent(&object());
    cutin->mst_id = mst_id;
    pooled_list_.emplace_back(cutin);
  }
  CountArrival();
}

void SkillCutinFactory::CountArrival() {
  if (++arrived_ >= pool_max_) is_pooled_ = true;
}

void SkillCutinFactory::SetDisactivePoolSkillCutin() {
  for (const auto& c : pooled_list_)
    if (SkillCutinObject* cutin = c.Get()) cutin->object().SetActive(false);
}

SkillCutinObject* SkillCutinFactory::GetPooled(int mst_id) const {
  for (const auto& c : pooled_list_)
    if (SkillCutinObject* cutin = c.Get(); cutin && cutin->mst_id == mst_id) return cutin;
  return nullptr;
}

}  // namespace game
