#include "game/battle/BattleTreasureBoxManager.h"

#include <algorithm>

#include "engine/core/World.h"

namespace game {

BattleTreasureBoxManager* BattleTreasureBoxManager::Instance(engine::World& world) { return world.Service<BattleTreasureBoxManager>(); }

bool BattleTreasureBoxManager::HasActiveObjects(engine::World& world) {
  BattleTreasureBoxManager* m = Instance(world);
  if (m == nullptr) return false;
  // A pickup destroyed with its object no longer counts.
  std::erase_if(m->active_objects_, [](const engine::Ref<engine::Component>& r) { return !r; });
  return !m->active_objects_.empty();
}

void BattleTreasureBoxManager::AddActive(engine::Component* pickup) {
  if (pickup == nullptr) return;
  for (const auto& r : active_objects_)
    if (r.Get() == pickup) return;
  active_objects_.emplace_back(pickup);
}

void BattleTreasureBoxManager::RemoveActive(engine::Component* pickup) {
  std::erase_if(active_objects_, [pickup](const engine::Ref<engine::Component>& r) { return !r || r.Get() == pickup; });
}

void BattleTreasureBoxManager::Awake() { world().SetService<BattleTreasureBoxManager>(this); }

void BattleTreasureBoxManager::OnDestroy() { world().ClearService<BattleTreasureBoxManager>(this); }

}  // namespace game
