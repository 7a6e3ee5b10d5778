#pragma once
#include <vector>

#include "engine/codec/MessagePack.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"

namespace game {

class EnemyObject;

// The registry of this battle's enemies in the order they were initialised,
// with the kill count per enemy id. An enemy is added when it starts and
// removed in its last step. The World's service while it lives.
class BattleEnemyManager : public engine::WorldService<BattleEnemyManager> {
 public:
  void AddEnemy(EnemyObject* enemy);
  void RemoveEnemy(EnemyObject* enemy);
  // One more death of this enemy id (a new id starts at 1).
  void CountDeadEnemy(int mst_id);

  const std::vector<engine::Ref<EnemyObject>>& EnemyList() const { return enemy_list_; }
  const engine::InsertionMap<int, int>& EnemyDeadCountList() const { return enemy_dead_count_list_; }
  bool IsEmpty() const;
  // A registered enemy that is not a field object (it counts as living).
  bool IsLivingEnemy() const;
  // True while at least one registered enemy is not a field object: enemies
  // remain. The battle counts the enemies as cleared when this is false.
  bool IsAllClear() const;

 private:
  std::vector<engine::Ref<EnemyObject>> enemy_list_;
  engine::InsertionMap<int, int> enemy_dead_count_list_;
};

}  // namespace game
