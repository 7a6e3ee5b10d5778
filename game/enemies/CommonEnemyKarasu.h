#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/EnemyActionLoop.h"

namespace game {

// The crow: a flying walker that, after some tiles while it is not hunting
// the familiar, lands on a Ground tile, rests there and takes off again.
// From landing to the end of the take-off it counts as resting (IsRest),
// which the scarecrow looks for.
class CommonEnemyKarasu : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyKarasu>& t);
  enum class RestState : int { None = 0, Landing = 1, Rest = 2, TakeOff = 3 };
  static constexpr int kClipRest = 0;

  // ---- Designer fields (tiles, steps) ----
  int rest_move_num = 15;  // tiles flown before it may land
  int landing_frame = 30;
  int rest_frame = 200;
  int takeoff_frame = 30;

  // ---- Overrides of the walker ----
  void initializeCommonEnemy() override;
  // The landing when it is due; otherwise the walker's move start.
  void updateMoveStart() override;
  void OnFinishMove() override;
  // The walker's tile step, or the landing, the rest and the take-off.
  void updateMove() override;

  // ---- Own ----
  bool IsRest() const { return is_rest_; }
  // Not hunting, enough tiles flown, and its own tile is Ground.
  bool IsLanding() const;

  RestState GetRestState() const { return loop_.state; }
  int RestMoveCount() const { return rest_move_count_; }

 private:
  float DefHigh() const;

  EnemyActionLoop<RestState> loop_;  // the rest's state (its counts are apart)
  bool is_rest_ = false;
  int rest_move_count_ = 0;
  int landing_count_ = 0;
  int rest_count_ = 0;
  int takeoff_count_ = 0;
};

}  // namespace game
