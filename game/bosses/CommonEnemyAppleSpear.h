#pragma once
#include <cstdint>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"

namespace game {

class BattleTsukaimaObject;

// The moon-clock boss's spear, set up by its thrower in the creation
// callback. Normal (and Funnel1): brakes, holds, turns toward the familiar
// and dashes off the field trailing its own bullet. Funnel2: brakes, flies
// to a point beside the familiar, stabs at it, then dashes. Circle: orbits
// the familiar, holds and dashes. The dash ends with a vanish (no kill, no
// drops) once outside ±1000. The familiar's tile point is read anew on every
// step; once the familiar is gone the last point read stands (the spear's
// own position when none was read), so every course still ends in its dash.
//
// The Circle course turns the rotate node locally: the node has no turned
// parent in the spear's template, so that equals its world rotation.
class CommonEnemyAppleSpear : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyAppleSpear>& t);
  enum class ActionMode : int { None = 0, Normal = 1, Funnel1 = 2, Funnel2 = 3, Circle = 4 };
  static constexpr int kSoundTurn = 1166;
  static constexpr float kOutOfScene = 1000.0f;

  // ---- Designer fields ----
  int CreateBulletID = 0;  // the trail bullet's attack id
  int CircleRoundDuration = 600;
  int CircleWait = 60;
  int Funnel2DestMoveDuration = 45;
  engine::Curve Funnel2DestMoveCurve;
  int AttackLength = 5;
  int AttackDuration = 15;
  int AttackBackDuration = 30;
  int AttackAfterWait = 30;
  float NormalFirstMultipleSpeed = 0.98f;
  float NormalLimitSpeed = 0.1f;
  float NormalSecondMultipleSpeed = 1.025f;
  int NormalRotateDuration = 60;

  // ---- Set-up by the thrower ----
  void SetDegree(float degree);  // the first and the flight direction, the rotate node turned
  void SetFirstSpeed(float speed) { _Speed = speed; }
  void SetPosition(float posx, float posy) {
    _FirstX = posx;
    _FirstY = posy;
  }
  void SetMode(ActionMode mode) { _Mode = mode; }
  void SetWait(int wait) { _Wait = wait; }
  void SetTarget(BattleTsukaimaObject* target);
  void SetDestPos(float dx, float dy) { _DestPos = {dx, dy, 0}; }
  void SetDistance(float dist) { _Distance = dist; }
  void SetPositionDegree(float degree) { _PositionDegree = degree; }
  void SetAttackDelay(int delay) { _AttackDelay = delay; }

  // target + 360 or − 360 when it lies more than 180 degrees from now (by
  // its sign), else target: the turn never exceeds half a circle.
  static float GetNearestDegree(float target, float now);
  // Outside ±1000 on either axis.
  bool IsOutOfScene() const;

  // ---- Overrides ----
  void update() override;
  // Empty: the walker's sorting by height and y does not run for a spear.
  void UpdatePerFrame() override {}
  // Full scale, CONTROLABLE at once, MOVE at the start point, gauge hidden.
  void initializeCommonEnemy() override;

  // ---- State (read by the thrower and tests) ----
  ActionMode Mode() const { return _Mode; }
  int ActionPhase() const { return _ActionPhase; }
  int ActionCnt() const { return _ActionCnt; }
  float Degree() const { return _Degree; }
  float Speed() const { return _Speed; }
  float TargetDegree() const { return _TargetDegree; }

 private:
  engine::Vec3 TargetPoint();  // T: read anew, or the last one read
  void Turn(float degree);     // the flight direction and the rotate node
  void Advance();              // one step along the flight direction
  void EndPhase() {
    ++_ActionPhase;
    _ActionCnt = 0;
  }
  void Trail();
  bool Brake();  // true when the braking phase ended
  void Dash();
  void PlaceAt(const engine::Vec3& p);
  void StepNormal();
  void StepFunnel2();
  void StepCircle();

  int _ActionCnt = 0;
  ActionMode _Mode = ActionMode::None;
  int _ActionPhase = 0;
  float _Degree = 0;
  float _Speed = 0;
  float _FirstX = 0;
  float _FirstY = 0;
  float _FirstDegree = 0;
  float _TargetDegree = 0;
  float _Distance = 0;
  float _PositionDegree = 0;
  int _Wait = 0;
  int _AttackDelay = 0;
  engine::Ref<BattleTsukaimaObject> _FirstTarget;
  engine::Vec3 _StartPos{};
  engine::Vec3 _DestPos{};
  engine::Vec3 last_target_{};
  bool has_target_point_ = false;
  bool warned_no_curve_ = false;
};

}  // namespace game
