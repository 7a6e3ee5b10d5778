/*
 * Flies one weapon through three phases: brake, stand and dash. The parent's setters give the
 * start, heading, first speed and standing time; initialisation applies the start point and begins
 * the scale-in, and update moves nothing until that ends. From then on action_phase_ chooses the
 * motion and action_cnt_ counts the steps inside it, while speed_ carries over from step to step.
 */
#include "game/bosses/CommonEnemyWeaponOneStop.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/enemies/EnemyLifeGaugeBase.h"

namespace game {

namespace {
constexpr float kRadians = 3.14159265358979f / 180.0f;
}  // namespace

void CommonEnemyWeaponOneStop::SetDegree(float degree) {
  degree_ = degree;
  if (engine::SceneObject* r = rotate.Get()) r->SetLocalRotation(degree);
}

bool CommonEnemyWeaponOneStop::IsOutOfScene() const {
  return x >= kFieldEnd || x <= -kFieldEnd || y >= kFieldEnd || y <= -kFieldEnd;
}

void CommonEnemyWeaponOneStop::initializeCommonEnemy() {
  state_ = State::APPEAR;
  // The tween may finish after the weapon is gone, so the callback holds a Ref and tests it. The
  // enemy's general state and the weapon's own state_ leave APPEAR together here.
  engine::Ref<CommonEnemyWeaponOneStop> self(this);
  auto grown = [self] {
    CommonEnemyWeaponOneStop* e = self.Get();
    // One killed (or cleared by its parent) during the scale-in stays so.
    if (e == nullptr || e->state != EnemyObjectState::APPEAR) return;
    e->state = EnemyObjectState::CONTROLABLE;
    e->state_ = State::MOVE;
  };
  if (engine::SceneObject* node = scale.Get()) {
    node->SetLocalScale({0, 0, 0});
    engine::TweenSystem::Of(world()).Scale(node, {1, 1, 1}, kAppearSeconds).SetLink(node).OnComplete(grown);
  } else {
    grown();
  }
  action_cnt_ = action_phase_ = 0;
  x = first_x_;
  y = first_y_;
  if (EnemyLifeGaugeBase* gauge = HPGauge()) gauge->SetVisible(false);
  if (engine::SceneObject* g = global_position.Get()) g->SetLocalPosition({x, y, 0});
  if (first_multiple_speed >= 1.0f && !warned_brake_) {
    // It never stops braking; it can still be beaten.
    warned_brake_ = true;
    world().log().Warning("'" + object().Path() + "': first_multiple_speed " +
                          std::to_string(first_multiple_speed) + " never brakes to a stop");
  }
}

void CommonEnemyWeaponOneStop::Advance() {
  const float a = degree_ * kRadians;
  x += std::cos(a) * speed_;
  y += std::sin(a) * speed_;
}

void CommonEnemyWeaponOneStop::update() {
  switch (state_) {
    case State::INIT:
      initializeCommonEnemy();
      return;
    case State::APPEAR:
      return;
    default:
      break;
  }
  switch (action_phase_) {
    case 0:
      if (action_cnt_ == 0) PlayBattleSE(world(), kSoundBrake);
      Advance();
      speed_ *= first_multiple_speed;
      // A first speed of 4 at a factor of 0.97 needs 69 steps to fall to 0.5. A weapon that starts
      // at min_speed or below moves once and then stands.
      if (speed_ <= min_speed) {
        speed_ = 0;
        ProgressPhase();
        return;
      }
      break;
    case 1:
      if (action_cnt_ >= stop_frame_) {
        PlayBattleSE(world(), kSoundDash);
        // Braking left speed_ at 0, and a factor alone could never raise it, so the dash needs
        // this starting value.
        speed_ = min_speed;
        ProgressPhase();
        return;
      }
      break;
    default:
      // Tested before the trail bullet, so none is laid outside the field. The bullet marks the
      // point the weapon is about to leave, as Advance comes after it.
      if (IsOutOfScene()) {
        Vanish();
        return;
      }
      if (BulletManager* bullets = BulletManager::Instance(world()))
        bullets->CreateForBullet(create_bullet_id, x, y, 0, this, nullptr, uniqueID);
      Advance();
      speed_ *= second_multiple_speed;
      if (speed_ > max_speed) speed_ = max_speed;
      break;
  }
  ++action_cnt_;
}

void CommonEnemyWeaponOneStop::Describe(engine::TypeBuilder<CommonEnemyWeaponOneStop>& t) {
  using T = CommonEnemyWeaponOneStop;
  t.Base<CommonEnemy>()
      .Field("first_multiple_speed", &T::first_multiple_speed)
      .Field("min_speed", &T::min_speed)
      .Field("max_speed", &T::max_speed)
      .Field("second_multiple_speed", &T::second_multiple_speed)
      .Field("create_bullet_id", &T::create_bullet_id);
}

}  // namespace game
