#pragma once
#include "engine/core/Curve.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"

namespace game {

// The crystal the final boss's first form sends up: it rises from the
// tile it was made on, fires the ring pattern its parent set (a spiral of
// arms whose start radius follows a curve, counter-turning bursts, or
// both) for a fixed time, waits, and ends by itself without a kill. When
// the player destroys it, it shrinks away; that death counts and drops as
// any walker's. It never walks. A pattern other than 1 to 3 fires nothing:
// the crystal then stands until it is destroyed.
class CommonEnemyDianaCrystal : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyDianaCrystal>& t);
  static constexpr int kSpiralShot = 120500;
  static constexpr int kBurstShot = 120501;
  static constexpr int kSoundShot = 1008;

  // ---- Designer fields (steps, world units, degrees) ----
  float max_high = 150;  // height after the rise
  int fly_duration = 60;
  engine::Curve fly_curve;  // rise over 0..1
  int pattern1_interval = 3;
  float pattern1_first_speed = 0.04f;
  float pattern1_multiple_speed = 1.025f;  // speed factor per step
  engine::Curve pattern1_distance_curve;   // start radius over 0..1; pattern 3 reads it beyond 1
  float pattern1_min_distance = 50;
  float pattern1_max_distance = 250;
  int pattern1_duration = 360;  // firing time of pattern 1, and the radius curve's time base
  int pattern1_lap_duration = 90;
  int pattern1_after_wait = 160;
  int pattern1_way = 4;
  int pattern2_interval = 4;
  float pattern2_first_speed = 8;
  int pattern2_duration = 420;  // firing time of patterns 2 and 3
  int pattern2_set = 2;         // counter-turning sets per burst
  int pattern2_lap_duration = 120;
  int pattern2_way = 4;
  int pattern2_after_wait = 420;
  int dead_duration = 30;
  engine::Curve dead_curve;  // scale over 0..1 while shrinking

  // The ring pattern (1, 2 or 3) the parent chose.
  void SetPattern(int pattern) { pattern_ = pattern; }

  // ---- Overrides ----
  void update() override;
  void updateDead() override;
  // Full scale, the gauge hidden, APPEAR: the rise comes next.
  void initializeCommonEnemy() override;

  // Ends the crystal without a kill: END and the gauge closed.
  void ResetPhase();
  void ProgressPhase() {
    ++action_phase_;
    action_cnt_ = 0;
  }

  int Pattern() const { return pattern_; }
  int ActionPhase() const { return action_phase_; }
  int ActionCnt() const { return action_cnt_; }
  int DeadCnt() const { return dead_cnt_; }

 private:
  void updateRise();
  void updatePattern1();
  void updatePattern2();
  void updatePattern3();
  void Spiral();
  void Bursts();
  float Curve(const engine::Curve& curve, const char* name, float t);
  void SetScale(float s);

  int pattern_ = 0;
  int action_cnt_ = 0;
  int action_phase_ = 0;
  int dead_cnt_ = 0;
  bool warned_no_curve_ = false;
};

}  // namespace game
