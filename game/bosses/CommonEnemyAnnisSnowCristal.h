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
// AttackLength bullets every AttackDuration steps, turned by its own spin;
// outside ±1000 it leaves with a vanish (no kill, no drops). Its gauge is
// hidden and it never walks the grid.
class CommonEnemyAnnisSnowCristal : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyAnnisSnowCristal>& t);
  static constexpr float kOutOfScene = 1000.0f;
  static constexpr float kOutOfField = 350.0f;
  static constexpr int kSoundBurst = 1008;

  // ---- Designer fields ----
  int CreateBulletID = 0;  // the burst bullet's attack id
  int AttackDuration = 150;
  int AttackLength = 8;
  float BulletSpeed = 4;

  // ---- Set-up by the parent ----
  void SetPosition(float x, float y) {
    _FirstX = x;
    _FirstY = y;
  }
  void SetAddRotate(float value) { _AddRotate = value; }
  void SetAddMoveRotate(float value) { _AddDegree = value; }
  void SetDegree(float value) { _Degree = value; }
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
  int RoutePhase() const { return _RootMovePhase; }
  int ActionCnt() const { return _ActionCnt; }
  float Degree() const { return _Degree; }
  float Speed() const { return _Speed; }
  float Rotate() const { return _Rotate; }

 private:
  void PlaceAt(float px, float py);
  void MoveAlongRoute();
  int SegmentSteps(int phase);
  void Burst();

  float _AddRotate = 0;
  float _AddDegree = 0;
  float _Speed = 0;
  float _FirstX = 0;
  float _FirstY = 0;
  float _Degree = 0;
  float _Rotate = 0;
  int _ActionCnt = 0;
  std::vector<engine::Vec2> _RootMoveVecs;
  std::vector<int> _RootMoveDurations;
  engine::Curve _RootMoveCurve;
  int _RootMoveCnt = 0;
  int _RootMovePhase = 0;
  engine::Vec2 _RootStart{};
  engine::Vec2 _RootGoal{};
  bool has_route_ = false;
  int route_length_ = 0;
  bool warned_no_curve_ = false;
  bool warned_zero_segment_ = false;
};

}  // namespace game
