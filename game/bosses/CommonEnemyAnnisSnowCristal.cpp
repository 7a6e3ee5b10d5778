#include "game/bosses/CommonEnemyAnnisSnowCristal.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/enemies/EnemyKindSupport.h"
#include "game/enemies/EnemyLifeGaugeBase.h"

namespace game {

namespace {
constexpr float kRad = std::numbers::pi_v<float> / 180.0f;
}  // namespace

void CommonEnemyAnnisSnowCristal::SetSpeed(float value) {
  _Speed = value;
  _RootMoveVecs.clear();
  _RootMoveDurations.clear();
  has_route_ = false;
}

void CommonEnemyAnnisSnowCristal::SetRoot(std::vector<engine::Vec2> points, std::vector<int> durations,
                                          engine::Curve curve) {
  _RootMoveVecs = std::move(points);
  _RootMoveDurations = std::move(durations);
  _RootMoveCurve = std::move(curve);
  route_length_ = static_cast<int>(std::min(_RootMoveVecs.size(), _RootMoveDurations.size()));
  if (_RootMoveVecs.size() != _RootMoveDurations.size())
    world().log().Warning("'" + object().Path() + "': a route of " + std::to_string(_RootMoveVecs.size()) +
                          " points with " + std::to_string(_RootMoveDurations.size()) +
                          " durations runs over the first " + std::to_string(route_length_));
  has_route_ = route_length_ > 0;
  _RootMovePhase = 0;
  _RootMoveCnt = 0;
  _RootStart = {_FirstX, _FirstY};
  _RootGoal = has_route_ ? _RootMoveVecs[0] : _RootStart;
}

bool CommonEnemyAnnisSnowCristal::IsOutOfScene() const {
  return x <= -kOutOfScene || x >= kOutOfScene || y <= -kOutOfScene || y >= kOutOfScene;
}

bool CommonEnemyAnnisSnowCristal::IsOutOfField() const {
  return x <= -kOutOfField || x >= kOutOfField || y <= -kOutOfField || y >= kOutOfField;
}

void CommonEnemyAnnisSnowCristal::PlaceAt(float px, float py) {
  x = px;
  y = py;
  if (engine::SceneObject* ground = global_position.Get()) ground->SetLocalPosition({x, y, 0});
}

void CommonEnemyAnnisSnowCristal::initializeCommonEnemy() {
  state_ = State::APPEAR;
  engine::Ref<CommonEnemyAnnisSnowCristal> self(this);
  auto grown = [self] {
    CommonEnemyAnnisSnowCristal* e = self.Get();
    // A crystal killed (or cleared by its parent) while growing stays so.
    if (e == nullptr || e->state != EnemyObjectState::APPEAR) return;
    e->state = EnemyObjectState::CONTROLABLE;
    e->state_ = State::MOVE;
  };
  _ActionCnt = 0;
  _RootMoveCnt = 0;
  PlaceAt(_FirstX, _FirstY);
  if (EnemyLifeGaugeBase* gauge = HPGauge()) gauge->SetVisible(false);
  if (engine::SceneObject* node = scale.Get()) {
    node->SetLocalScale({0, 0, 0});
    engine::TweenSystem::Of(world()).Scale(node, {1, 1, 1}, kAppearSeconds).SetLink(node).OnComplete(grown);
  } else {
    grown();
  }
}

// A segment of 0 steps (or fewer) takes one: its velocity divides by it.
int CommonEnemyAnnisSnowCristal::SegmentSteps(int phase) {
  const int d = _RootMoveDurations[static_cast<std::size_t>(phase)];
  if (d > 0) return d;
  if (!warned_zero_segment_) {
    warned_zero_segment_ = true;
    world().log().Warning("'" + object().Path() + "': a route segment of " + std::to_string(d) +
                          " steps takes one step");
  }
  return 1;
}

void CommonEnemyAnnisSnowCristal::MoveAlongRoute() {
  const int d = SegmentSteps(_RootMovePhase);
  if (_RootMoveCnt < d) {
    const float t = enemy_kind::EvaluateCurve(*this, _RootMoveCurve, "RootMoveCurve",
                                              enemy_kind::Ratio(_RootMoveCnt, d), warned_no_curve_);
    PlaceAt(enemy_kind::Lerp(_RootStart.x, _RootGoal.x, t), enemy_kind::Lerp(_RootStart.y, _RootGoal.y, t));
    ++_RootMoveCnt;
    return;
  }
  // The segment is done: the crystal stands this step and takes on its
  // velocity as a negative speed along the opposite direction. Along a
  // vertical (or empty) segment that speed is 0: it stays at the end.
  const float vx = (_RootGoal.x - _RootStart.x) / static_cast<float>(d);
  const float vy = (_RootGoal.y - _RootStart.y) / static_cast<float>(d);
  _Degree = std::atan2(-vy, -vx) / kRad;
  _Speed = vx == 0.0f ? 0.0f : vx / std::cos(_Degree * kRad);
  ++_RootMovePhase;
  if (_RootMovePhase < route_length_) {
    _RootMoveCnt = 0;
    _RootStart = _RootGoal;
    _RootGoal = _RootMoveVecs[static_cast<std::size_t>(_RootMovePhase)];
  } else {
    _RootMoveVecs.clear();
    _RootMoveDurations.clear();
    has_route_ = false;
  }
}

void CommonEnemyAnnisSnowCristal::update() {
  if (state_ == State::APPEAR) return;
  if (state_ == State::INIT) {
    initializeCommonEnemy();
    return;
  }
  if (has_route_)
    MoveAlongRoute();
  else
    PlaceAt(x + std::cos(_Degree * kRad) * _Speed, y + std::sin(_Degree * kRad) * _Speed);
  if (IsOutOfScene()) {
    Vanish();
    return;
  }
  _Degree += _AddDegree;
  _Rotate += _AddRotate;
  if (!IsOutOfField() && enemy_kind::Mod(_ActionCnt, AttackDuration) == AttackDuration - 1) Burst();
  if (engine::SceneObject* node = rotate.Get()) node->SetWorldRotation(_Rotate);
  ++_ActionCnt;
}

// AttackLength bullets around the crystal, 360 / AttackLength degrees apart
// (an integer step) from the spin at the time of the burst.
void CommonEnemyAnnisSnowCristal::Burst() {
  PlayBattleSE(world(), kSoundBurst);
  BulletManager* manager = BulletManager::Instance(world());
  if (manager == nullptr || AttackLength <= 0) return;
  const int step = 360 / AttackLength;
  const float speed = BulletSpeed;
  for (int i = 0; i < AttackLength; ++i) {
    const float degree = _Rotate + static_cast<float>(step * i);
    manager->CreateForBullet(CreateBulletID, x, y, 0, this, nullptr, 0,
                             [degree, speed](BulletObject* bullet) {
                               if (bullet == nullptr) return;
                               auto* moving = dynamic_cast<CommonBullet*>(bullet);
                               if (moving == nullptr) {
                                 bullet->Dead();
                                 return;
                               }
                               moving->SetFirstSpeed(speed);
                               moving->SetFirstDegree(degree);
                               moving->SetAddRotate(1);
                             });
  }
}

void CommonEnemyAnnisSnowCristal::Describe(engine::TypeBuilder<CommonEnemyAnnisSnowCristal>& t) {
  using T = CommonEnemyAnnisSnowCristal;
  t.Base<CommonEnemy>()
      .Field("CreateBulletID", &T::CreateBulletID)
      .Field("AttackDuration", &T::AttackDuration)
      .Field("AttackLength", &T::AttackLength)
      .Field("BulletSpeed", &T::BulletSpeed);
}

}  // namespace game
