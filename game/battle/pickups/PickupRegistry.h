#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"

namespace game {

// The list of pickups of one kind in flight on the battle field (a battle is
// not won while any is listed), held by the kind's manager. Self is the
// manager: the World's service of that type while it lives
// (Self::Instance(world)).
template <class Self>
class PickupRegistry : public engine::WorldService<Self> {
 public:
  // The list of the World's manager; false when the battle has none.
  static bool HasActiveObjects(engine::World& world) {
    Self* m = Self::Instance(world);
    if (m == nullptr) return false;
    // A pickup destroyed with its object no longer counts.
    std::erase_if(m->active_objects_, [](const engine::Ref<engine::Component>& r) { return !r; });
    return !m->active_objects_.empty();
  }

  const std::vector<engine::Ref<engine::Component>>& ActiveObjects() const { return active_objects_; }
  // A pickup enters the field (listed once) / has reached its gauge or ended.
  void AddActive(engine::Component* pickup) {
    if (pickup == nullptr) return;
    for (const auto& r : active_objects_)
      if (r.Get() == pickup) return;
    active_objects_.emplace_back(pickup);
  }
  void RemoveActive(engine::Component* pickup) {
    std::erase_if(active_objects_,
                  [pickup](const engine::Ref<engine::Component>& r) { return !r || r.Get() == pickup; });
  }

 private:
  std::vector<engine::Ref<engine::Component>> active_objects_;
};

}  // namespace game
