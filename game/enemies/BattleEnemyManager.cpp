#include "game/enemies/BattleEnemyManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/enemies/EnemyObject.h"

namespace game {

void BattleEnemyManager::AddEnemy(EnemyObject* enemy) {
  if (enemy == nullptr) return;
  for (const auto& e : enemy_list_)
    if (e.Get() == enemy) return;
  enemy_list_.emplace_back(enemy);
}

void BattleEnemyManager::RemoveEnemy(EnemyObject* enemy) {
  std::erase_if(enemy_list_, [enemy](const engine::Ref<EnemyObject>& e) { return !e || e.Get() == enemy; });
}

void BattleEnemyManager::CountDeadEnemy(int mst_id) { ++enemy_dead_count_list_[mst_id]; }

bool BattleEnemyManager::IsEmpty() const {
  // An enemy destroyed without its last step no longer counts.
  return std::none_of(enemy_list_.begin(), enemy_list_.end(),
                      [](const engine::Ref<EnemyObject>& e) { return bool(e); });
}

bool BattleEnemyManager::IsLivingEnemy() const {
  return std::any_of(enemy_list_.begin(), enemy_list_.end(),
                     [](const engine::Ref<EnemyObject>& e) { return e && !e->isObject; });
}

bool BattleEnemyManager::IsAllClear() const { return IsLivingEnemy(); }

}  // namespace game
