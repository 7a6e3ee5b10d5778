#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/EnemyActionLoop.h"

namespace game {

// The goblin shaman: a walker that, after some tiles, stands still to open a
// portal of goblin zombies at the tile it started from, and later stands
// still again to raise the zombies that have collapsed. After its last
// summon it only alternates walking and raising.
class CommonEnemyGoblinShaman : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyGoblinShaman>& t);
  enum class ShamanState : int { None = 0, Create = 1, None2 = 2, Reverse = 3 };
  static constexpr int kGoblinShaman = 1050;
  static constexpr int kGoblinZombie = 1070;
  static constexpr int kAttackCreate = 101050;   // the summon's cast
  static constexpr int kAttackReverse = 101051;  // the revival's cast
  static constexpr int kSoundCreate = 1128;
  static constexpr int kSoundReverse = 1129;
  static constexpr int kClipCast = 0;

  // ---- Designer fields (tiles, steps, zombies) ----
  int move_to_create = 4;          // tiles before the first summon
  int move_to_create2 = 10;        // before each later one
  int move_to_reverse = 15;        // tiles after a summon or a revival before the first revival
  int move_to_reverse2 = 15;       // before each later one
  int wait_zombi_create = 210;     // length of a summon; its zombies come spread over it
  int once_zombi_create_min = 4;   // zombies of a summon at total level 0
  int once_zombi_create_max = 10;  // at total level 300 and above
  int zombi_create_max_num = 3;    // summons at most
  int wait_zombi_reverse = 120;    // length of a revival

  // ---- Overrides of the walker ----
  // Counters and flags cleared, the start tile taken, then the walker's entrance.
  void initializeCommonEnemy() override;
  void OnFinishMove() override;
  // The walker's tile step, or the count of a summon or a revival.
  void updateMove() override;

  // ---- Own steps ----
  void StartCreate();
  void StartReverse();
  void FinishCreate();
  void FinishReverse();
  // Zombies of one summon at this shaman's total level.
  int ZombiesPerSummon() const;

  // ---- State (read by tests) ----
  ShamanState GetShamanState() const { return loop_.state; }
  int ShamanCnt() const { return loop_.cnt; }
  int MoveCount() const { return move_count_; }
  int ZombiCreateCount() const { return zombi_create_count_; }
  bool IsCreateComplete() const { return is_create_complete_; }
  bool IsReverseComplete() const { return is_reverse_complete_; }
  int StartTileX() const { return start_tile_x_; }
  int StartTileY() const { return start_tile_y_; }

 private:
  EnemyActionLoop<ShamanState> loop_;  // the cast's state and its count
  int move_count_ = 0;
  int zombi_create_count_ = 0;
  bool is_create_complete_ = false;
  bool is_reverse_complete_ = false;
  int start_tile_x_ = 0;
  int start_tile_y_ = 0;
};

}  // namespace game
