#pragma once
#include <functional>
#include <vector>

#include "engine/codec/MessagePack.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "game/data/MstTypes.h"

namespace game {

class EnemyObject;

// The registry of this battle's enemies in the order they were initialised,
// with the kill count per enemy id; it makes summoned children at the end of
// the frame and kills every enemy of an id at once. An enemy is added by its
// Init and removed in its END step (a dying one stays until then). The
// World's service while it lives.
class BattleEnemyManager : public engine::WorldService<BattleEnemyManager> {
 public:
  using OnFinishCreateEnemy = std::function<void(EnemyObject*)>;

  void AddEnemy(EnemyObject* enemy);
  void RemoveEnemy(EnemyObject* enemy);
  // One more death of this enemy id (a new id starts at 1).
  void CountDeadEnemy(int mst_id);

  const std::vector<engine::Ref<EnemyObject>>& EnemyList() const { return enemy_list_; }
  const engine::InsertionMap<int, int>& EnemyDeadCountList() const { return enemy_dead_count_list_; }
  bool IsEmpty() const;
  // A registered enemy that is not a field object and counts as living
  // (dying ones included): waiting wave rows wait for it.
  bool IsLivingEnemy() const;
  // True while at least one registered enemy is not a field object: enemies
  // remain. The battle counts the enemies as cleared when this is false.
  bool IsAllClear() const;
  // Every registered enemy of that id not yet DEAD or END dies (its kill
  // counts and its drops fall).
  void ForceKillEnemy(int enemy_id);
  // Makes a child at the end of this frame through EnemyFactory (boss type
  // always None: the boss_type argument is not used) and hands it to
  // on_finish when one was made. An id without a pooled template makes
  // nothing and calls nothing (logged).
  void CreateForEnemy(int mst_id, int tile_x, int tile_y, int level_vital, int level_atk, int level_def,
                      BossType boss_type, OnFinishCreateEnemy on_finish);

 private:
  engine::Routine CreateAtFrameEnd(int mst_id, int tile_x, int tile_y, int level_vital, int level_atk,
                                   int level_def, OnFinishCreateEnemy on_finish);

  std::vector<engine::Ref<EnemyObject>> enemy_list_;
  engine::InsertionMap<int, int> enemy_dead_count_list_;
};

}  // namespace game
