#pragma once
#include <functional>

#include "engine/core/Curve.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/bullets/CommonBullet.h"

namespace game {

// A stone that hangs for its wait while growing along scale_curve, then
// falls ever faster and, when it reaches the ground, runs its landing
// callback once and ends. The wait and the callback are not reset at a new
// start: the creator sets both after every creation (and a callback that
// outlives its objects holds Refs).
class WaitAndFallBullet : public CommonBullet {
 public:
  static void Describe(engine::TypeBuilder<WaitAndFallBullet>& t);
  using OnFallFinish = std::function<void()>;

  // ---- Designer fields ----
  float base_fall_speed = 0.25f;  // world units of height per step at first
  float multiple_speed = 1.04f;   // fall speed factor per step
  engine::Curve scale_curve;      // scale over 0..1 of the wait

  // Fall speed back to base_fall_speed; the common start; scale scale_curve(0).
  void Init(float x, float y, float high, int attack_id, BattleCharObject* author, BattleObject* parent,
            std::int64_t forced_id) override;
  void SetWaitFrame(int steps) { wait_frame_ = steps; }
  void SetOnFallFinish(OnFallFinish on_finish) { on_finish_ = std::move(on_finish); }
  void updateControllable() override;

  int WaitFrame() const { return wait_frame_; }
  float FallSpeed() const { return fall_speed_; }

 private:
  int wait_frame_ = 0;
  float fall_speed_ = 0;
  OnFallFinish on_finish_;
};

}  // namespace game
