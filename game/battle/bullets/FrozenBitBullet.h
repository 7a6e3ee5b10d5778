#pragma once
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/bullets/CommonBullet.h"

namespace game {

// An ice shard that rises first_distance from a shifted start (turning by
// rotate_curve toward its aim), waits, then darts along its aim: the line
// from the top of its rise to the enemy with the highest HP (the first of
// equals in registry order), or to the origin with no enemy.
class FrozenBitBullet : public CommonBullet {
 public:
  static void Describe(engine::TypeBuilder<FrozenBitBullet>& t);
  enum class FrozenBitState : int { None = 0, Appear = 1, Wait = 2, Attack = 3 };

  // ---- Designer fields ----
  float first_x_random = 0;    // the start moves by a draw in [-this, this] on x
  float first_y_hosei = 0;     // and by this on y
  float first_frame = 0;       // steps of the rise; 0 or less: none
  float first_distance = 0;    // world units risen
  engine::Curve first_curve;   // share of the rise over 0..1
  engine::Curve rotate_curve;  // share of target_add_angle over 0..1 of the rise
  float target_add_angle = 0;  // degrees
  float stop_frame = 0;        // steps waiting at the top
  float add_speed_frame = 0;   // steps over which add_speed_curve runs; 0 or less: at its end at once
  engine::Curve add_speed_curve;
  float add_speed = 0;  // world units per step at a curve value of 1

  // Starts at the shifted point and takes its aim; Appear, counts 0.
  void Init(float x, float y, float high, int attack_id, BattleCharObject* author, BattleObject* parent,
            std::int64_t forced_id) override;
  void updateControllable() override;

  FrozenBitState GetFrozenBitState() const { return fb_state_; }
  engine::Vec3 TargetPos() const { return target_pos_; }
  float TargetAngle() const { return target_angle_; }
  float StartX() const { return start_x_; }
  float StartY() const { return start_y_; }

 private:
  engine::Vec3 target_pos_;
  FrozenBitState fb_state_ = FrozenBitState::None;
  int fb_appear_cnt_ = 0;
  int fb_wait_cnt_ = 0;
  int fb_attack_cnt_ = 0;
  float start_x_ = 0;
  float start_y_ = 0;
  float target_angle_ = 0;
};

}  // namespace game
