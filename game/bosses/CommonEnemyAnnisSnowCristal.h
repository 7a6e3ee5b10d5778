#pragma once
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"

namespace game {

// The snow boss's crystal, set up by its parent in the creation callback.
// It grows in at its start point, then follows a route of timed segments
// and afterwards flies on with the last segment's velocity, or flies
// straight from the start. While strictly inside ±350 it fires a ring of
// attack_length bullets every attack_duration steps, turned by its own spin;
// outside ±1000 it leaves with a vanish (no kill, no drops). Its gauge is
// hidden and it never walks the grid.
class CommonEnemyAnnisSnowCristal : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyAnnisSnowCristal>& t);
  static constexpr float kOutOfScene = 1000.0f;
  static constexpr float kOutOfField = 350.0f;
  static constexpr int kSoundBurst = 1008;

  // ---- Designer fields ----
  int create_bullet_id = 0;  // the burst bullet's attack id
  int attack_duration = 150;
  int attack_length = 8;
  float bullet_speed = 4;

  // ---- Set-up by the parent ----
  void SetPosition(float x, float y) {
    first_x_ = x;
    first_y_ = y;
  }
  void SetAddRotate(float value) { add_rotate_ = value; }
  void SetAddMoveRotate(float value) { add_degree_ = value; }
  void SetDegree(float value) { degree_ = value; }
  // The straight-flight speed; drops any route.
  void SetSpeed(float value);
  // The route from the start point (SetPosition first) through the points,
  // each segment taking its duration in steps; a route runs over as many
  // segments as both arrays hold (the longer one's extra entries logged).
  void SetRoot(std::vector<engine::Vec2> points, std::vector<int> durations, engine::Curve curve);

  bool IsOutOfScene() const;  // x or y at or beyond ±1000
  bool IsOutOfField() const;  // x or y at or beyond ±350

  // ---- Overrides ----
  void update() override;
  // Empty: the walker's sorting by height and y does not run for a crystal.
  void UpdatePerFrame() override {}
  // Grows in over 0.5 s at the start point, gauge hidden, no sound.
  void initializeCommonEnemy() override;

  // ---- State (read by the parent and tests) ----
  bool HasRoute() const { return has_route_; }
  int RoutePhase() const { return root_move_phase_; }
  int ActionCnt() const { return action_cnt_; }
  float Degree() const { return degree_; }
  float Speed() const { return speed_; }
  float Rotate() const { return rotate_; }

 private:
  void PlaceAt(float px, float py);
  void MoveAlongRoute();
  int SegmentSteps(int phase);
  void Burst();

  float add_rotate_ = 0;
  float add_degree_ = 0;
  float speed_ = 0;
  float first_x_ = 0;
  float first_y_ = 0;
  float degree_ = 0;
  float rotate_ = 0;
  int action_cnt_ = 0;
  std::vector<engine::Vec2> root_move_vecs_;
  std::vector<int> root_move_durations_;
  engine::Curve root_move_curve_;
  int root_move_cnt_ = 0;
  int root_move_phase_ = 0;
  engine::Vec2 root_start_{};
  engine::Vec2 root_goal_{};
  bool has_route_ = false;
  int route_length_ = 0;
  bool warned_no_curve_ = false;
  bool warned_zero_segment_ = false;
};

}  // namespace game
