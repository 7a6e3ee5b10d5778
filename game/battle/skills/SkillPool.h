#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/frame/PrefabFactory.h"

namespace game {

// One template per id of a skill presentation kind (backdrops, cut-ins),
// loaded while the battle loads through the display-object factory and kept
// hidden under its owner until a magic plays. A template that fails to load
// or lacks Obj is logged and counted as arrived, so the pool becomes ready
// without it. Obj has an int mst_id.
template <class Obj>
class SkillPool {
 public:
  using NameOf = std::string (*)(int id);
  SkillPool(PrefabFactory::PrefabType type, NameOf name_of, std::string_view failure_log)
      : type_(type), name_of_(name_of), failure_log_(failure_log) {}

  // Starts loading each id's template (from the built-in resources when
  // built_in, else through the bundles); a new fill forgets nothing pooled.
  void Fill(engine::Component& owner, const std::vector<int>& ids, bool built_in) {
    is_pooled_ = false;
    arrived_ = 0;
    pool_max_ = static_cast<int>(ids.size());
    if (pool_max_ == 0) is_pooled_ = true;
    for (int id : ids) Request(owner, id, built_in);
  }

  bool IsPooled() const { return is_pooled_; }
  int PoolMax() const { return pool_max_; }
  const std::vector<engine::Ref<Obj>>& PooledList() const { return pooled_list_; }
  // The pooled template of this id, or null.
  Obj* GetPooled(int mst_id) const {
    for (const auto& c : pooled_list_)
      if (Obj* o = c.Get(); o && o->mst_id == mst_id) return o;
    return nullptr;
  }
  void HideAll() {
    for (const auto& c : pooled_list_)
      if (Obj* o = c.Get()) o->object().SetActive(false);
  }

 private:
  void Request(engine::Component& owner, int mst_id, bool built_in) {
    engine::World& world = owner.world();
    // The pool is a member of its owner: alive while the owner is.
    const engine::Ref<engine::Component> alive(&owner);
    auto arrived = [this, alive, mst_id](engine::SceneObject* o) {
      if (engine::Component* c = alive.Get())
        Arrived(*c, mst_id, o);
      else if (o)
        o->world().Destroy(o);
    };
    const std::string name = name_of_(mst_id);
    const engine::RoutineId handle = built_in
                                         ? PrefabFactory::CreateFromResource(world, name, type_, arrived)
                                         : PrefabFactory::CreateFromAssetBundle(world, name, type_, arrived);
    if (handle == 0) {
      world.log().Warning(std::string(failure_log_) + name);
      CountArrival();
    }
  }
  void Arrived(engine::Component& owner, int mst_id, engine::SceneObject* o) {
    Obj* piece = o ? o->GetComponent<Obj>() : nullptr;
    if (piece == nullptr) {
      owner.world().log().Warning(std::string(failure_log_) + name_of_(mst_id));
      if (o) owner.world().Destroy(o);
    } else {
      o->SetParent(&owner.object());
      piece->mst_id = mst_id;
      pooled_list_.emplace_back(piece);
    }
    CountArrival();
  }
  void CountArrival() {
    if (++arrived_ >= pool_max_) is_pooled_ = true;
  }

  PrefabFactory::PrefabType type_;
  NameOf name_of_;
  std::string_view failure_log_;
  bool is_pooled_ = false;
  int pool_max_ = 0;
  int arrived_ = 0;
  std::vector<engine::Ref<Obj>> pooled_list_;
};

}  // namespace game
