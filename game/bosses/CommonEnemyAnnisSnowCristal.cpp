/*
 * An enemy that grows in, then on each step follows a route of timed segments or flies by angle
 * and speed, firing rings of bullets at intervals. update runs the set-up once, waits while the
 * growth tween plays, and moves after the tween's callback has set MOVE. The end of a route
 * segment is converted into an angle and a speed, so free flight carries on from the last one.
 * SetSpeed and SetRoot switch between the two movements, and the later call wins.
 */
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
// Multiplying turns degrees into radians; dividing, as after atan2, turns radians into degrees.
constexpr float kRad = std::numbers::pi_v<float> / 180.0f;
}  // namespace

// Drops a route in progress; the flight angle stays as it was.
void CommonEnemyAnnisSnowCristal::SetSpeed(float value) {
  speed_ = value;
  root_move_vecs_.clear();
  root_move_durations_.clear();
  has_route_ = false;
}

void CommonEnemyAnnisSnowCristal::SetRoot(std::vector<engine::Vec2> points, std::vector<int> durations,
                                          engine::Curve curve) {
  root_move_vecs_ = std::move(points);
  root_move_durations_ = std::move(durations);
  root_move_curve_ = std::move(curve);
  // Three points with two durations run as two segments, so an index below route_length_ is valid
  // in both lists.
  route_length_ = static_cast<int>(std::min(root_move_vecs_.size(), root_move_durations_.size()));
  if (root_move_vecs_.size() != root_move_durations_.size())
    world().log().Warning("'" + object().Path() + "': a route of " + std::to_string(root_move_vecs_.size()) +
                          " points with " + std::to_string(root_move_durations_.size()) +
                          " durations runs over the first " + std::to_string(route_length_));
  has_route_ = route_length_ > 0;
  root_move_phase_ = 0;
  root_move_cnt_ = 0;
  // The route starts from the first position, not the current one, so that position has to be set
  // before this call. A route given in mid-flight begins back there.
  root_start_ = {first_x_, first_y_};
  root_goal_ = has_route_ ? root_move_vecs_[0] : root_start_;
}

bool CommonEnemyAnnisSnowCristal::IsOutOfScene() const {
  // The limits are inclusive: a crystal exactly on the edge is already out.
  return x <= -kOutOfScene || x >= kOutOfScene || y <= -kOutOfScene || y >= kOutOfScene;
}

bool CommonEnemyAnnisSnowCristal::IsOutOfField() const {
  return x <= -kOutOfField || x >= kOutOfField || y <= -kOutOfField || y >= kOutOfField;
}

void CommonEnemyAnnisSnowCristal::PlaceAt(float px, float py) {
  x = px;
  y = py;
  // x and y are kept even without the node, so the bounds tests and the bursts still use the right
  // place.
  if (engine::SceneObject* ground = global_position.Get()) ground->SetLocalPosition({x, y, 0});
}

void CommonEnemyAnnisSnowCristal::initializeCommonEnemy() {
  // Set before grown can run: without a scale node it runs inside this call, and its MOVE must be
  // the last value written. APPEAR also keeps update from repeating the set-up.
  state_ = State::APPEAR;
  engine::Ref<CommonEnemyAnnisSnowCristal> self(this);
  auto grown = [self] {
    CommonEnemyAnnisSnowCristal* e = self.Get();
    // A crystal killed (or cleared by its parent) while growing stays so.
    if (e == nullptr || e->state != EnemyObjectState::APPEAR) return;
    e->state = EnemyObjectState::CONTROLABLE;
    e->state_ = State::MOVE;
  };
  action_cnt_ = 0;
  root_move_cnt_ = 0;
  PlaceAt(first_x_, first_y_);
  if (EnemyLifeGaugeBase* gauge = HPGauge()) gauge->SetVisible(false);
  if (engine::SceneObject* node = scale.Get()) {
    node->SetLocalScale({0, 0, 0});
    engine::TweenSystem::Of(world()).Scale(node, {1, 1, 1}, kAppearSeconds).SetLink(node).OnComplete(grown);
  } else {
    // Nothing to grow, so the crystal is controllable at once; its first move still waits for the
    // next update.
    grown();
  }
}

// A segment of 0 steps (or fewer) takes one: its velocity divides by it.
int CommonEnemyAnnisSnowCristal::SegmentSteps(int phase) {
  const int d = root_move_durations_[static_cast<std::size_t>(phase)];
  if (d > 0) return d;
  if (!warned_zero_segment_) {
    warned_zero_segment_ = true;
    world().log().Warning("'" + object().Path() + "': a route segment of " + std::to_string(d) +
                          " steps takes one step");
  }
  return 1;
}

void CommonEnemyAnnisSnowCristal::MoveAlongRoute() {
  const int d = SegmentSteps(root_move_phase_);
  // With d = 4 the curve is read at 0, 0.25, 0.5 and 0.75, and the fifth call ends the segment
  // without placing the crystal.
  if (root_move_cnt_ < d) {
    const float t = enemy_kind::EvaluateCurve(*this, root_move_curve_, "route curve",
                                              enemy_kind::Ratio(root_move_cnt_, d), warned_no_curve_);
    PlaceAt(enemy_kind::Lerp(root_start_.x, root_goal_.x, t),
            enemy_kind::Lerp(root_start_.y, root_goal_.y, t));
    ++root_move_cnt_;
    return;
  }
  // The segment is done: the crystal stands this step and takes on its
  // velocity as a negative speed along the opposite direction. Along a
  // vertical (or empty) segment that speed is 0: it stays at the end.
  const float vx = (root_goal_.x - root_start_.x) / static_cast<float>(d);
  const float vy = (root_goal_.y - root_start_.y) / static_cast<float>(d);
  // From (0, 0) to (30, 40) in 10 steps the velocity is (3, 4). The angle becomes about -126.9
  // degrees and the speed 3 / -0.6 = -5, which multiply back to (3, 4).
  degree_ = std::atan2(-vy, -vx) / kRad;
  speed_ = vx == 0.0f ? 0.0f : vx / std::cos(degree_ * kRad);
  ++root_move_phase_;
  if (root_move_phase_ < route_length_) {
    root_move_cnt_ = 0;
    // The next segment starts from the exact goal and not from the last position, so no error
    // builds up along the route.
    root_start_ = root_goal_;
    root_goal_ = root_move_vecs_[static_cast<std::size_t>(root_move_phase_)];
  } else {
    root_move_vecs_.clear();
    root_move_durations_.clear();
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
    PlaceAt(x + std::cos(degree_ * kRad) * speed_, y + std::sin(degree_ * kRad) * speed_);
  // Tested after the move and before the burst, so a crystal that has just left does not fire.
  if (IsOutOfScene()) {
    Vanish();
    return;
  }
  // This bends free flight only, since a route ignores the angle and a segment's end overwrites
  // it. After the last segment the first turn is added in the same step.
  degree_ += add_degree_;
  rotate_ += add_rotate_;
  // With attack_duration 60 the bursts fall on counts 59 and 119. The count runs on outside the
  // field, so a burst missed there is skipped and not made up later.
  if (!IsOutOfField() && enemy_kind::Mod(action_cnt_, attack_duration) == attack_duration - 1) Burst();
  if (engine::SceneObject* node = rotate.Get()) node->SetWorldRotation(rotate_);
  ++action_cnt_;
}

// attack_length bullets around the crystal, 360 / attack_length degrees apart
// (an integer step) from the spin at the time of the burst.
void CommonEnemyAnnisSnowCristal::Burst() {
  PlayBattleSE(world(), kSoundBurst);
  BulletManager* manager = BulletManager::Instance(world());
  // The length test also guards the division below. The sound has already played by then.
  if (manager == nullptr || attack_length <= 0) return;
  // Seven bullets are 51 degrees apart, which leaves 54 between the last and the first. Above 360
  // bullets the step is 0 and they share one direction.
  const int step = 360 / attack_length;
  const float speed = bullet_speed;
  for (int i = 0; i < attack_length; ++i) {
    const float degree = rotate_ + static_cast<float>(step * i);
    manager->CreateForBullet(create_bullet_id, x, y, 0, this, nullptr, 0,
                             [degree, speed](BulletObject* bullet) {
                               if (bullet == nullptr) return;
                               auto* moving = dynamic_cast<CommonBullet*>(bullet);
                               if (moving == nullptr) {
                                 // A bullet of another kind is ended here, whereas boss_kit::Shoot
                                 // leaves it as it is.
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
  // Only these four values are described here, on top of those of CommonEnemy; the route, angle
  // and counters are set in code.
  t.Base<CommonEnemy>()
      .Field("create_bullet_id", &T::create_bullet_id)
      .Field("attack_duration", &T::attack_duration)
      .Field("attack_length", &T::attack_length)
      .Field("bullet_speed", &T::bullet_speed);
}

}  // namespace game
