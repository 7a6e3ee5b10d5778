#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// Keeps the experience orbs in flight on the battle field; a battle is not won while
// any is listed. The World's service while it lives.
class BattleExpOrbManager : public engine::Component {
 public:
  static BattleExpOrbManager* Instance(engine::World& world);
  // The list of the World's manager; empty when the battle has none.
  static bool HasActiveObjects(engine::World& world);

  const std::vector<engine::Ref<engine::Component>>& ActiveObjects() const { return active_objects_; }
  // A pickup enters the field / has reached its gauge or ended.
  void AddActive(engine::Component* pickup);
  void RemoveActive(engine::Component* pickup);

  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<engine::Ref<engine::Component>> active_objects_;
};

}  // namespace game
