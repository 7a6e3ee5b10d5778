/*
 * Flies one spear as a small state machine: the first update in INIT puts it at its start point,
 * and each later one runs a single step of the script chosen by _Mode. Every script but None ends
 * in Dash, an accelerating straight flight that drops a bullet each step until the spear leaves
 * the field. The scripts share _ActionPhase, _ActionCnt and _Speed, so a phase that leads to the
 * dash must first leave a usable speed and heading. Start position, target and motion values have
 * to be set before the initializing step.
 */
#include "game/bosses/CommonEnemyAppleSpear.h"

#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/enemies/EnemyKindSupport.h"
#include "game/enemies/EnemyLifeGaugeBase.h"

namespace game {

using enemy_kind::Lerp;
using enemy_kind::Ratio;

namespace {
constexpr float kRad = std::numbers::pi_v<float> / 180.0f;
}

// _FirstDegree is kept apart from the current heading because StepNormal later uses it as the
// fixed start of its turn.
void CommonEnemyAppleSpear::SetDegree(float degree) {
  _FirstDegree = degree;
  Turn(degree);
}

// Takes effect only through initializeCommonEnemy, which copies it to target_; a call after that
// does not retarget a flying spear.
void CommonEnemyAppleSpear::SetTarget(BattleTsukaimaObject* target) {
  _FirstTarget = engine::Ref<BattleTsukaimaObject>(target);
}

// Shifts target by a full turn so that a plain lerp from now takes the short way round. From 170
// to -170 the gap is 340, so the result is 190 and the spear turns 20 degrees. Expects both angles
// within -180..180, where a gap above 180 means opposite signs.
float CommonEnemyAppleSpear::GetNearestDegree(float target, float now) {
  if (std::fabs(now - target) > 180.0f) return target < 0 ? target + 360.0f : target - 360.0f;
  return target;
}

bool CommonEnemyAppleSpear::IsOutOfScene() const {
  return x <= -kOutOfScene || x >= kOutOfScene || y <= -kOutOfScene || y >= kOutOfScene;
}

// Speed and heading are left alone here, so values given beforehand survive.
void CommonEnemyAppleSpear::initializeCommonEnemy() {
  if (engine::SceneObject* node = scale.Get()) node->SetLocalScale({1, 1, 1});
  state = EnemyObjectState::CONTROLABLE;
  _ActionPhase = 0;
  _ActionCnt = 0;
  _TargetDegree = 0;
  state_ = State::MOVE;
  PlaceAt({_FirstX, _FirstY, 0});
  target_ = _FirstTarget;
  if (EnemyLifeGaugeBase* gauge = HPGauge()) gauge->SetVisible(false);
}

void CommonEnemyAppleSpear::update() {
  if (state_ == State::APPEAR) return;
  if (state_ == State::INIT) {
    initializeCommonEnemy();
    return;
  }
  switch (_Mode) {
    case ActionMode::None:
      Advance();
      break;
    case ActionMode::Normal:
    case ActionMode::Funnel1:
      StepNormal();
      break;
    case ActionMode::Funnel2:
      StepFunnel2();
      break;
    case ActionMode::Circle:
      StepCircle();
      break;
  }
}

// Aims at the familiar's tile, so the point jumps by whole tiles. Once the target is gone the last
// point stays in use; if there never was one, the spear's own position at the first call is frozen
// as the point.
engine::Vec3 CommonEnemyAppleSpear::TargetPoint() {
  if (const BattleTsukaimaObject* t = target_.Get()) {
    last_target_ = {static_cast<float>(t->tileX) * kStepLength,
                    static_cast<float>(t->tileY) * kStepLength + kBodyOffset, 0};
    has_target_point_ = true;
  } else if (!has_target_point_) {
    last_target_ = {x, y, 0};
    has_target_point_ = true;
  }
  return last_target_;
}

void CommonEnemyAppleSpear::Turn(float degree) {
  _Degree = degree;
  if (engine::SceneObject* node = rotate.Get()) node->SetLocalRotation(degree);
}

void CommonEnemyAppleSpear::PlaceAt(const engine::Vec3& p) {
  x = p.x;
  y = p.y;
  if (engine::SceneObject* ground = global_position.Get()) ground->SetLocalPosition({x, y, 0});
}

void CommonEnemyAppleSpear::Advance() {
  PlaceAt({x + std::cos(_Degree * kRad) * _Speed, y + std::sin(_Degree * kRad) * _Speed, 0});
}

void CommonEnemyAppleSpear::Trail() {
  if (BulletManager* manager = BulletManager::Instance(world()))
    manager->CreateForBullet(CreateBulletID, x, y, 0, this, nullptr, uniqueID);
}

// Moves before slowing, so the first step covers the full starting speed. NormalFirstMultipleSpeed
// must be below 1, or a spear faster than the limit never leaves this phase.
bool CommonEnemyAppleSpear::Brake() {
  Advance();
  _Speed *= NormalFirstMultipleSpeed;
  if (_Speed <= NormalLimitSpeed) {
    _Speed = 0;
    EndPhase();
    return true;
  }
  ++_ActionCnt;
  return false;
}

void CommonEnemyAppleSpear::Dash() {
  Advance();
  _Speed *= NormalSecondMultipleSpeed;
  Trail();
  ++_ActionCnt;
  if (IsOutOfScene()) Vanish();
}

void CommonEnemyAppleSpear::StepNormal() {
  switch (_ActionPhase) {
    case 0:
      Brake();
      break;
    case 1:
      if (_ActionCnt >= _Wait) {
        // Brake left the speed at 0, and Dash only multiplies it, so without this the spear would
        // never start again.
        _Speed = NormalLimitSpeed;
        EndPhase();
      } else {
        ++_ActionCnt;
      }
      break;
    case 2: {
      const engine::Vec3 t = TargetPoint();
      // The aim is taken once, here; a familiar that moves during the turn or the dash is not
      // followed.
      _TargetDegree = GetNearestDegree(enemy_kind::DegreeTo(x, y, t.x, t.y), _Degree);
      EndPhase();
      break;
    }
    case 3:
      if (_ActionCnt < NormalRotateDuration) {
        Turn(std::lerp(_FirstDegree, _TargetDegree, Ratio(_ActionCnt, NormalRotateDuration)));
        ++_ActionCnt;
      } else {
        PlayBattleSE(world(), kSoundTurn);
        // The last interpolated step stops short of the full angle, so the exact one is set before
        // the dash.
        Turn(_TargetDegree);
        EndPhase();
      }
      break;
    default:
      Dash();
      break;
  }
}

void CommonEnemyAppleSpear::StepFunnel2() {
  const int stab = AttackDuration + AttackBackDuration + AttackAfterWait;
  switch (_ActionPhase) {
    case 0:
      Brake();
      break;
    case 1:
      if (_ActionCnt >= _Wait) {
        Turn(enemy_kind::DegreeTo(x, y, _DestPos.x, _DestPos.y));
        // Recorded only now, since the braking distance decides where the glide begins.
        _StartPos = {x, y, 0};
        PlayBattleSE(world(), kSoundTurn);
        EndPhase();
      } else {
        ++_ActionCnt;
      }
      break;
    case 2:
      if (_ActionCnt < Funnel2DestMoveDuration) {
        const float r =
            enemy_kind::EvaluateCurve(*this, Funnel2DestMoveCurve, "Funnel2DestMoveCurve",
                                      Ratio(_ActionCnt, Funnel2DestMoveDuration), warned_no_curve_);
        PlaceAt({Lerp(_StartPos.x, _DestPos.x, r), Lerp(_StartPos.y, _DestPos.y, r), 0});
        ++_ActionCnt;
      } else {
        // Lands exactly on the destination whatever value the curve ends on; the stabs start from
        // this point.
        PlaceAt(_DestPos);
        const engine::Vec3 t = TargetPoint();
        Turn(enemy_kind::DegreeTo(x, y, t.x, t.y));
        EndPhase();
      }
      break;
    case 3:
      if (_ActionCnt >= _AttackDelay)
        EndPhase();
      else
        ++_ActionCnt;
      break;
    case 4: {
      // Also ends the phase when all three durations are 0, before Mod could divide by a zero
      // cycle length.
      if (_ActionCnt >= AttackLength * stab) {
        EndPhase();
        break;
      }
      // Place within the current stab: out, back, then rest. With durations 10, 20 and 5 a cycle
      // is 35 steps, so count 47 gives j = 12, two steps into the way back (r = 0.1). The target
      // is read again each step, so a stab bends after a moving familiar.
      const int j = enemy_kind::Mod(_ActionCnt, stab);
      const engine::Vec3 t = TargetPoint();
      if (j < AttackDuration) {
        const float r = Ratio(j, AttackDuration);
        PlaceAt({Lerp(_DestPos.x, t.x, r), Lerp(_DestPos.y, t.y, r), 0});
      } else if (j < AttackDuration + AttackBackDuration) {
        const float r = Ratio(j - AttackDuration, AttackBackDuration);
        PlaceAt({Lerp(t.x, _DestPos.x, r), Lerp(t.y, _DestPos.y, r), 0});
      }
      if (j == 0) PlayBattleSE(world(), kSoundTurn);
      // At this step the way back has r = 0, so the bullet appears right on the target point.
      if (j == AttackDuration) Trail();
      ++_ActionCnt;
      break;
    }
    case 5: {
      const engine::Vec3 t = TargetPoint();
      Turn(enemy_kind::DegreeTo(x, y, t.x, t.y));
      // Restores a speed for Dash, as the glide and the stabs place the spear directly and leave
      // it at 0.
      _Speed = NormalLimitSpeed;
      PlayBattleSE(world(), kSoundTurn);
      EndPhase();
      break;
    }
    default:
      Dash();
      break;
  }
}

void CommonEnemyAppleSpear::StepCircle() {
  switch (_ActionPhase) {
    case 0: {
      if (_ActionCnt >= CircleRoundDuration) {
        EndPhase();
        break;
      }
      // In this phase _Speed is degrees per step around the target, not distance; the ring moves
      // along with the familiar.
      _PositionDegree += _Speed;
      const engine::Vec3 c = TargetPoint();
      PlaceAt({c.x + std::cos(_PositionDegree * kRad) * _Distance,
               c.y + std::sin(_PositionDegree * kRad) * _Distance, 0});
      Turn(enemy_kind::DegreeTo(x, y, c.x, c.y));
      ++_ActionCnt;
      break;
    }
    case 1:
      if (_ActionCnt >= CircleWait) {
        // Replaces the angular speed with a linear one. The heading still points at the centre of
        // the last ring step, so the spear dashes inward through it.
        _Speed = NormalLimitSpeed;
        PlayBattleSE(world(), kSoundTurn);
        EndPhase();
      } else {
        ++_ActionCnt;
      }
      break;
    default:
      Dash();
      break;
  }
}

// Registers the shared tuning values by name; what differs per spear, such as _Mode, _Wait or
// _Distance, is not among them.
void CommonEnemyAppleSpear::Describe(engine::TypeBuilder<CommonEnemyAppleSpear>& t) {
  using T = CommonEnemyAppleSpear;
  t.Base<CommonEnemy>()
      .Field("CreateBulletID", &T::CreateBulletID)
      .Field("CircleRoundDuration", &T::CircleRoundDuration)
      .Field("CircleWait", &T::CircleWait)
      .Field("Funnel2DestMoveDuration", &T::Funnel2DestMoveDuration)
      .Field("Funnel2DestMoveCurve", &T::Funnel2DestMoveCurve)
      .Field("AttackLength", &T::AttackLength)
      .Field("AttackDuration", &T::AttackDuration)
      .Field("AttackBackDuration", &T::AttackBackDuration)
      .Field("AttackAfterWait", &T::AttackAfterWait)
      .Field("NormalFirstMultipleSpeed", &T::NormalFirstMultipleSpeed)
      .Field("NormalLimitSpeed", &T::NormalLimitSpeed)
      .Field("NormalSecondMultipleSpeed", &T::NormalSecondMultipleSpeed)
      .Field("NormalRotateDuration", &T::NormalRotateDuration);
}

}  // namespace game
