#pragma once
#include <optional>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/EnemyActionLoop.h"

namespace game {

// The scarecrow: a walker that, every few tiles, crouches and leaps onto a
// resting crow (or, with none, onto a free Ground tile near it). Every crow
// still on its landing tile vanishes with it, and a fused enemy is asked for
// in their place for each of them.
class CommonEnemyKakashi : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyKakashi>& t);
  enum class JumpState : int { None = 0, JumpBefore = 1, Jump = 2, JumpAfter = 3 };
  static constexpr int kFusedEnemy = 3020;
  static constexpr int kAttackFusion = 103011;  // the fusion's flash
  static constexpr int kSoundTakeOff = 1047;
  static constexpr int kSoundFusion = 1048;
  static constexpr int kClipCrouch = 0;  // crouch and landing
  static constexpr int kClipAir = 1;

  // ---- Designer fields (units, tiles, steps) ----
  float jump_max_high = 120;  // height of the leap
  int movable_distance = 5;   // tiles around it searched for a landing tile
  int jump_before_frame = 30;
  int jump_frame = 60;
  int jump_after_frame = 30;
  int jump_move_num = 5;     // tiles between two leaps
  engine::Curve jump_curve;  // height of the leap over 0..1, times jump_max_high

  // ---- Overrides of the walker ----
  void initializeCommonEnemy() override;
  // The leap when it is due and has a place; otherwise the walker's move start.
  void updateMoveStart() override;
  void OnFinishMove() override;
  void updateMove() override;

  // ---- Own ----
  bool IsDoJump() const { return jump_move_count_ >= jump_move_num; }
  // The ground point of the first resting crow, else a free Ground tile
  // within movable_distance; x ≥ 9999 when there is no place.
  engine::Vec3 GetTargetPos();
  // The ground point of the first registered crow that is resting and active.
  std::optional<engine::Vec3> GetKarasuVec() const;
  // Every active crow on its tile vanishes with it; one fused enemy is asked
  // for each.
  void Fusion();

  JumpState GetJumpState() const { return loop_.state; }
  bool IsJump() const { return is_jump_; }
  int JumpMoveCount() const { return jump_move_count_; }
  engine::Vec3 TargetPos() const { return target_pos_; }

 private:
  void PlaceNodes();

  EnemyActionLoop<JumpState> loop_;  // the leap's state (its counts are apart)
  bool is_jump_ = false;
  int jump_move_count_ = 0;
  int jump_before_count_ = 0;
  int jump_count_ = 0;
  int jump_after_count_ = 0;
  engine::Vec3 jump_start_pos_{};
  engine::Vec3 target_pos_{};
  bool warned_no_curve_ = false;
};

}  // namespace game
