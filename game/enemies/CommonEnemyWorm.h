#pragma once
#include "engine/core/Math.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"

namespace game {

// The worm: a walker that burrows after every eight tiles, stays
// underground (invulnerable, unseen, where it dived) and surfaces on a free
// Ground tile drawn around it. One that finds no place walks eight more.
class CommonEnemyWorm : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyWorm>& t);
  enum class DiveState : int { None = 0, Diving = 1, Move = 2, Appear = 3 };
  static constexpr int kMoveToDive = 8;     // tiles between dives
  static constexpr int kDiveWait = 36;      // steps of diving
  static constexpr int kDivingFrame = 240;  // steps underground
  static constexpr int kAppearWait = 36;    // steps of surfacing
  static constexpr int kSoundDive = 1123;
  // Extra clips.
  static constexpr int kClipDive = 0;
  static constexpr int kClipSurface = 1;
  static constexpr int kClipUnderground = 2;

  // ---- Designer fields (tiles) ----
  int movable_min_distance = 1, movable_max_distance = 7;

  // ---- Overrides ----
  void initializeCommonEnemy() override;
  void OnFinishMove() override;
  void updateMove() override;

  DiveState GetDiveState() const { return dive_state_; }
  int DiveCnt() const { return dive_cnt_; }
  int MoveCount() const { return move_count_; }
  engine::Vec3 TargetPos() const { return target_pos_; }

 private:
  void StartDive();
  void DiveComplete();
  void DiveAppear();
  void EndDive();
  void ShowAboveGround(bool shown);

  int move_count_ = 0;
  DiveState dive_state_ = DiveState::None;
  int dive_cnt_ = 0;
  engine::Vec3 target_pos_{};
  int max_distance_ = 7;
};

}  // namespace game
