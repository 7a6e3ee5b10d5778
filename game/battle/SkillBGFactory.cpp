#include "game/battle/SkillBGFactory.h"

#include "engine/core/World.h"
#include "game/battle/SkillCutinObject.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"

namespace game {

namespace {
constexpr int kTutorialMagic = 10001;
}

SkillBGFactory* SkillBGFactory::Instance(engine::World& world) { return world.Service<SkillBGFactory>(); }

void SkillBGFactory::Awake() { world().SetService<SkillBGFactory>(this); }

void SkillBGFactory::OnDestroy() { world().ClearService<SkillBGFactory>(this); }

void SkillBGFactory::PoolSkillBG() {
  is_pooled_ = false;
  arrived_ = 0;
  std::vector<int> ids;
  const bool tutorial = MenuGameData::Instance(world()).IsTutorial;
  if (tutorial) {
    ids.push_back(kTutorialMagic);
  } else {
    for (const MstTsukaimaMagic& row : world().State<MasterTables>().Instance<MstTsukaimaMagic>().DataList())
      if (row.direction_type == DirectionType::Cutin) ids.push_back(row.mst_id);
  }
  pool_max_ = static_cast<int>(ids.size());
  if (pool_max_ == 0) is_pooled_ = true;
  for (int id : ids) Request(id, tutorial);
}

void SkillBGFactory::Request(int mst_id, bool built_in) {
  engine::Ref<SkillBGFactory> self(this);
  auto arrived = [self, mst_id](engine::SceneObject* o) {
    if (SkillBGFactory* f = self.Get())
      f->Arrived(mst_id, o);
    else if (o)
      o->world().Destroy(o);
  };
  const std::string name = PrefabName::SkillBG(mst_id);
  const engine::RoutineId handle =
      built_in ? PrefabFactory::CreateFromResource(world(), name, PrefabFactory::PrefabType::SkillBG, arrived)
               : PrefabFactory::CreateFromAssetBundle(world(), name, PrefabFactory::PrefabType::SkillBG, arrived);
  if (handle == 0) {
    world().log().Warning("SkillBG生成失敗 :" + name);
    CountArrival();
  }
}

void SkillBGFactory::Arrived(int mst_id, engine::SceneObject* o) {
  SkillBGObject* backdrop = o ? o->GetComponent<SkillBGObject>() : nullptr;
  if (backdrop == nullptr) {
    world().log().Warning("SkillBG生成失敗 :" + PrefabName::SkillBG(mst_id));
    if (o) world().Destroy(o);
  } else {
    o->SetParent(&object());
    backdrop->mst_id = mst_id;
    pooled_list_.emplace_back(backdrop);
  }
  CountArrival();
}

void SkillBGFactory::CountArrival() {
  if (++arrived_ >= pool_max_) is_pooled_ = true;
}

void SkillBGFactory::SetDisactivePoolSkillBG() {
  for (const auto& c : pooled_list_)
    if (SkillBGObject* backdrop = c.Get()) backdrop->object().SetActive(false);
}

SkillBGObject* SkillBGFactory::GetPooled(int mst_id) const {
  for (const auto& c : pooled_list_)
    if (SkillBGObject* backdrop = c.Get(); backdrop && backdrop->mst_id == mst_id) return backdrop;
  return nullptr;
}

void SkillBGFactory::AddRecycle(SkillBGObject* backdrop) {
  if (backdrop == nullptr) return;
  for (const auto& r : recycle_objects_)
    if (r.Get() == backdrop) return;
  recycle_objects_.emplace_back(backdrop);
}

}  // namespace game
