#pragma once
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/bullets/CommonBullet.h"

namespace game {

// A bullet that slows to a stop, waits, turns toward its target point and
// then speeds up toward it: first_frame steps at first_curve x its first
// speed, stop_frame steps still, then add_speed_curve x add_speed over
// add_speed_frame steps (and on at the curve's end).
class StopAndGotoTargetBullet : public CommonBullet {
 public:
  static void Describe(engine::TypeBuilder<StopAndGotoTargetBullet>& t);
  enum class SAGTBulletState : int { None = 0, Appear = 1, Wait = 2, Attack = 3 };

  // ---- Designer fields ----
  float first_frame = 0;  // steps of the slowing; 0 or less: none
  engine::Curve first_curve;
  float stop_frame = 0;       // steps standing still
  float add_speed_frame = 0;  // steps over which add_speed_curve runs; 0 or less: at its end at once
  engine::Curve add_speed_curve;
  float add_speed = 0;  // world units per step at a curve value of 1

  // The common start, then Appear with every count at 0. The target point
  // stays until it is set again.
  void Init(float x, float y, float high, int attack_id, BattleCharObject* author, BattleObject* parent,
            std::int64_t forced_id) override;
  // The point to turn to after the stop.
  void SetTargetPosition(float tx, float ty) { target_pos_ = {tx, ty, 0}; }
  void updateControllable() override;

  SAGTBulletState GetSAGTState() const { return sagt_state_; }
  engine::Vec3 TargetPos() const { return target_pos_; }

 private:
  engine::Vec3 target_pos_;
  SAGTBulletState sagt_state_ = SAGTBulletState::None;
  int appear_cnt_ = 0;
  int wait_cnt_ = 0;
  int attack_cnt_ = 0;
};

}  // namespace game
