#include "game/battle/BattleExpOrbManager.h"

#include <algorithm>

#include "engine/core/World.h"

namespace game {

BattleExpOrbManager* BattleExpOrbManager::Instance(engine::World& world) { return world.Service<BattleExpOrbManager>(); }

bool BattleExpOrbManager::HasActiveObjects(engine::World& world) {
  BattleExpOrbManager* m = Instance(world);
  if (m == nullptr) return false;
  // A pickup destroyed with its object no longer counts.
  std::erase_if(m->active_objects_, [](const engine::Ref<engine::Component>& r) { return !r; });
  return !m->active_objects_.empty();
}

void BattleExpOrbManager::AddActive(engine::Component* pickup) {
  if (pickup == nullptr) return;
  for (const auto& r : active_objects_)
    if (r.Get() == pickup) return;
  active_objects_.emplace_back(pickup);
}

void BattleExpOrbManager::RemoveActive(engine::Component* pickup) {
  std::erase_if(active_objects_, [pickup](const engine::Ref<engine::Component>& r) { return !r || r.Get() == pickup; });
}

void BattleExpOrbManager::Awake() { world().SetService<BattleExpOrbManager>(this); }

void BattleExpOrbManager::OnDestroy() { world().ClearService<BattleExpOrbManager>(this); }

}  // namespace game
