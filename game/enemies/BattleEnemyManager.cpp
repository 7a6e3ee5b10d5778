#include "game/enemies/BattleEnemyManager.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "game/enemies/EnemyFactory.h"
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
  return std::any_of(enemy_list_.begin(), enemy_list_.end(), [](const engine::Ref<EnemyObject>& e) {
    return e && !e->is_object && e->is_living_count;
  });
}

bool BattleEnemyManager::IsAllClear() const {
  return std::any_of(enemy_list_.begin(), enemy_list_.end(),
                     [](const engine::Ref<EnemyObject>& e) { return e && !e->is_object; });
}

void BattleEnemyManager::ForceKillEnemy(int enemy_id) {
  // A copy: a death may register or remove enemies while the list is walked.
  const std::vector<engine::Ref<EnemyObject>> snapshot = enemy_list_;
  for (const auto& ref : snapshot) {
    EnemyObject* e = ref.Get();
    if (e == nullptr || e->mst_id != enemy_id) continue;
    if (e->state == EnemyObject::EnemyObjectState::DEAD || e->state == EnemyObject::EnemyObjectState::END)
      continue;
    e->Dead();
  }
}

void BattleEnemyManager::CreateForEnemy(int mst_id, int tile_x, int tile_y, int level_vital, int level_atk,
                                        int level_def, BossType, OnFinishCreateEnemy on_finish) {
  StartRoutine(
      CreateAtFrameEnd(mst_id, tile_x, tile_y, level_vital, level_atk, level_def, std::move(on_finish)));
}

engine::Routine BattleEnemyManager::CreateAtFrameEnd(int mst_id, int tile_x, int tile_y, int level_vital,
                                                     int level_atk, int level_def,
                                                     OnFinishCreateEnemy on_finish) {
  co_await engine::EndOfFrame();
  EnemyFactory* factory = EnemyFactory::Instance(world());
  EnemyObject* enemy = factory != nullptr ? factory->Create(mst_id, tile_x, tile_y, level_vital, level_atk,
                                                            level_def, BossType::None)
                                          : nullptr;
  if (enemy == nullptr) {
    world().log().Warning("BattleEnemyManager: enemy " + std::to_string(mst_id) +
                          " is not pooled in this battle; the summon makes nothing");
    co_return;
  }
  if (on_finish) on_finish(enemy);
}

}  // namespace game
