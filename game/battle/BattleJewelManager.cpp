#include "game/battle/BattleJewelManager.h"

#include <algorithm>

#include "engine/core/World.h"

namespace game {

BattleJewelManager* BattleJewelManager::Instance(engine::World& world) { return world.Service<BattleJewelManager>(); }

bool BattleJewelManager::HasActiveObjects(engine::World& world) {
  BattleJewelManager* m = Instance(world);
  if (m == nullptr) return false;
  // A pickup destroyed with its object no longer counts.
  std::erase_if(m->active_objects_, [](const engine::Ref<engine::Component>& r) { return !r; });
  return !m->active_objects_.empty();
}

void BattleJewelManager::AddActive(engine::Component* pickup) {
  if (pickup == nullptr) return;
  for (const auto& r : active_objects_)
    if (r.Get() == pickup) return;
  active_objects_.emplace_back(pickup);
}

void BattleJewelManager::RemoveActive(engine::Component* pickup) {
  std::erase_if(active_objects_, [pickup](const engine::Ref<engine::Component>& r) { return !r || r.Get() == pickup; });
}

void BattleJewelManager::Awake() { world().SetService<BattleJewelManager>(this); }

void BattleJewelManager::OnDestroy() { world().ClearService<BattleJewelManager>(this); }

}  // namespace game
