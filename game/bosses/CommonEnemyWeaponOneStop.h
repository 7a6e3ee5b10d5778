#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"

namespace game {

// The flying weapon a ring boss or the final boss sends at the familiar: it
// comes into view at the point and facing its parent gave, drifts forward
// while braking, stands for the steps its parent set (counted from the end of
// the braking, so a volley's weapons can dash together), then dashes with
// rising speed, laying its trail bullet on every step, and leaves once
// outside the field, with no kill. It never walks the grid; its HP gauge is
// hidden.
class CommonEnemyWeaponOneStop : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyWeaponOneStop>& t);
  static constexpr int kSoundBrake = 1165;
  static constexpr int kSoundDash = 1166;
  // Outside ±this on either axis the dash ends.
  static constexpr float kFieldEnd = 1000.0f;

  // ---- Designer fields (world units per step, factors per step) ----
  float first_multiple_speed = 0.97f;
  float min_speed = 0.5f;
  float max_speed = 8;
  float second_multiple_speed = 1.05f;
  int create_bullet_id = 0;  // MstAttack id of the trail bullet

  // ---- Set by the parent in its creation callback ----
  void SetPosition(float posx, float posy) {
    first_x_ = posx;
    first_y_ = posy;
  }
  void SetStopFrame(int frames) { stop_frame_ = frames; }
  // The flight direction in degrees; the rotate node turns with it.
  void SetDegree(float degree);
  void SetFirstSpeed(float speed) { speed_ = speed; }

  bool IsOutOfScene() const;
  void ProgressPhase() {
    ++action_phase_;
    action_cnt_ = 0;
  }

  // ---- Overrides ----
  void update() override;
  // No per-frame sorting by height and y.
  void UpdatePerFrame() override {}
  void initializeCommonEnemy() override;

  int ActionPhase() const { return action_phase_; }
  int ActionCnt() const { return action_cnt_; }
  int StopFrame() const { return stop_frame_; }
  float Degree() const { return degree_; }
  float Speed() const { return speed_; }

 private:
  void Advance();

  int action_cnt_ = 0;
  int action_phase_ = 0;
  int stop_frame_ = 0;
  float degree_ = 0;
  float speed_ = 0;
  float first_x_ = 0, first_y_ = 0;
  bool warned_brake_ = false;
};

}  // namespace game
