/*
 * Runs one crystal as a machine counted in steps: a rise to full height, a firing phase, a wait
 * and an end. The first update() sets it up, the following ones raise it, and after that the
 * chosen pattern runs. action_cnt_ is the one clock behind the rise, the shot timing, the angles
 * and the start radius, so it has to be zero whenever a stage begins. A pattern set only after the
 * rise leaves the crystal idle at the top until then. Shrinking after death runs on a counter of
 * its own, dead_cnt_.
 */
#include "game/bosses/CommonEnemyDianaCrystal.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/bosses/BossKit.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyLifeGaugeBase.h"

namespace game {

using boss_kit::Div;
using boss_kit::Ratio;

namespace {
// Angles stay in degrees for the shots; only the sine and cosine of the start circle need radians.
constexpr float kRadians = 3.14159265358979f / 180.0f;
}

void CommonEnemyDianaCrystal::Describe(engine::TypeBuilder<CommonEnemyDianaCrystal>& t) {
  using T = CommonEnemyDianaCrystal;
  t.Base<CommonEnemy>()
      .Field("max_high", &T::max_high)
      .Field("fly_duration", &T::fly_duration)
      .Field("fly_curve", &T::fly_curve)
      .Field("pattern1_interval", &T::pattern1_interval)
      .Field("pattern1_first_speed", &T::pattern1_first_speed)
      .Field("pattern1_multiple_speed", &T::pattern1_multiple_speed)
      .Field("pattern1_distance_curve", &T::pattern1_distance_curve)
      .Field("pattern1_min_distance", &T::pattern1_min_distance)
      .Field("pattern1_max_distance", &T::pattern1_max_distance)
      .Field("pattern1_duration", &T::pattern1_duration)
      .Field("pattern1_lap_duration", &T::pattern1_lap_duration)
      .Field("pattern1_after_wait", &T::pattern1_after_wait)
      .Field("pattern1_way", &T::pattern1_way)
      .Field("pattern2_interval", &T::pattern2_interval)
      .Field("pattern2_first_speed", &T::pattern2_first_speed)
      .Field("pattern2_duration", &T::pattern2_duration)
      .Field("pattern2_set", &T::pattern2_set)
      .Field("pattern2_lap_duration", &T::pattern2_lap_duration)
      .Field("pattern2_way", &T::pattern2_way)
      .Field("pattern2_after_wait", &T::pattern2_after_wait)
      .Field("dead_duration", &T::dead_duration)
      .Field("dead_curve", &T::dead_curve);
}

float CommonEnemyDianaCrystal::Curve(const engine::Curve& curve, const char* name, float t) {
  return enemy_kind::EvaluateCurve(*this, curve, name, t, warned_no_curve_);
}

void CommonEnemyDianaCrystal::SetScale(float s) {
  scaleX = scaleY = s;
  if (engine::SceneObject* node = scale.Get()) node->SetLocalScale({s, s, 1});
}

void CommonEnemyDianaCrystal::initializeCommonEnemy() {
  if (engine::SceneObject* node = scale.Get()) node->SetLocalScale({1, 1, 1});
  target_.Reset();
  action_cnt_ = action_phase_ = dead_cnt_ = 0;
  state_ = State::APPEAR;
  SetScale(1);
  if (EnemyLifeGaugeBase* gauge = HPGauge()) gauge->SetVisible(false);
  if (EnemyAnimeController* a = anime_controller.Get()) a->PlayFront(false);
}

void CommonEnemyDianaCrystal::ResetPhase() {
  action_cnt_ = 0;
  action_phase_ = 0;
  Vanish();
}

void CommonEnemyDianaCrystal::update() {
  switch (state_) {
    case State::INIT:
      initializeCommonEnemy();
      return;
    case State::APPEAR:
      updateRise();
      return;
    default:
      break;
  }
  switch (pattern_) {
    case 1:
      updatePattern1();
      break;
    case 2:
      updatePattern2();
      break;
    case 3:
      updatePattern3();
      break;
    default:
      break;
  }
  // The rise returns before this point, so it places its height itself. Height has its own node,
  // which leaves x and y as the position on the ground.
  boss_kit::PlaceNode(higher_position, {0, high, 0});
  boss_kit::PlaceNode(global_position, {x, y, 0});
}

// The crystal stays on its tile; only its height changes.
void CommonEnemyDianaCrystal::updateRise() {
  if (action_cnt_ < fly_duration) {
    high = Curve(fly_curve, "fly_curve", Ratio(action_cnt_, fly_duration)) * max_high;
    boss_kit::PlaceNode(higher_position, {0, high, 0});
    ++action_cnt_;
    return;
  }
  // The patterns count with the same field. Without this reset the first volley would come with
  // its angle and radius already 60 steps ahead, at the default rise.
  action_cnt_ = 0;
  high = max_high;
  boss_kit::PlaceNode(higher_position, {0, high, 0});
  state = EnemyObjectState::CONTROLABLE;
  state_ = State::MOVE;
}

// Arm i of the spiral leaves at i × 360 / way + 270 degrees, the whole
// turning a lap every pattern1_lap_duration steps (integer degrees per
// step); each shot starts on a circle whose radius follows the curve over
// the pattern's firing time.
void CommonEnemyDianaCrystal::Spiral() {
  if (enemy_kind::Mod(action_cnt_, pattern1_interval) != 0) return;
  boss_kit::Sound(world(), kSoundShot);
  const engine::Vec3 q = GetDamagePosition();
  // With the defaults the radius spans 50 to 250, so a curve value of 0.5 gives 150. The ratio is
  // taken against pattern1_duration under pattern 3 as well, whose last spiral volley, at step
  // 417, reads the curve at about 1.16.
  const float r = pattern1_min_distance + Curve(pattern1_distance_curve, "pattern1_distance_curve",
                                                Ratio(action_cnt_, pattern1_duration)) *
                                              (pattern1_max_distance - pattern1_min_distance);
  for (int i = 0; i < pattern1_way; ++i) {
    // With 4 arms and a lap of 90 steps, the arms sit 90 degrees apart and turn 4 degrees a step,
    // so volleys 3 steps apart differ by 12 degrees. Arm 0 starts at 270, where the sine is -1,
    // toward smaller y. A lap that does not divide 360 loses the remainder: 100 gives 3 degrees a
    // step and a real lap of 120.
    const float a =
        static_cast<float>(Div(i * 360, pattern1_way) + 270 + Div(360, pattern1_lap_duration) * action_cnt_);
    const engine::Vec3 at{q.x + std::cos(a * kRadians) * r, q.y + std::sin(a * kRadians) * r, 0};
    boss_kit::Shoot(*this, kSpiralShot, at, 0, {a, pattern1_first_speed, pattern1_multiple_speed, 0});
  }
}

// Sets of bullets from the crystal, the even sets (from 0) turning
// clockwise and the odd ones counter-clockwise.
void CommonEnemyDianaCrystal::Bursts() {
  if (enemy_kind::Mod(action_cnt_, pattern2_interval) != 0) return;
  boss_kit::Sound(world(), kSoundShot);
  const engine::Vec3 q = GetDamagePosition();
  for (int i = 0; i < pattern2_set; ++i) {
    const int s = i % 2 == 1 ? 1 : -1;
    for (int j = 0; j < pattern2_way; ++j) {
      // With a lap of 120 the sets turn 3 degrees a step. At step 0 both cover the same four
      // directions; at step 4 set 0 is 12 degrees behind and set 1 is 12 ahead. A third set would
      // turn with set 0 and repeat its angles.
      const float degree = static_cast<float>(Div(j * 360, pattern2_way) + 270 +
                                              Div(s * 360, pattern2_lap_duration) * action_cnt_);
      boss_kit::Shoot(*this, kBurstShot, {q.x, q.y, 0}, 0, {degree, pattern2_first_speed, 0, 0});
    }
  }
}

void CommonEnemyDianaCrystal::updatePattern1() {
  if (action_phase_ == 0) {
    if (action_cnt_ >= pattern1_duration) {
      // Leaving here skips the increment at the end, so the wait counts from 0. The other two
      // patterns depend on the same early return.
      ProgressPhase();
      return;
    }
    Spiral();
  } else if (action_cnt_ >= pattern1_after_wait) {
    ResetPhase();
    return;
  }
  ++action_cnt_;
}

void CommonEnemyDianaCrystal::updatePattern2() {
  if (action_phase_ == 0) {
    if (action_cnt_ >= pattern2_duration) {
      ProgressPhase();
      return;
    }
    Bursts();
  } else if (action_cnt_ >= pattern2_after_wait) {
    ResetPhase();
    return;
  }
  ++action_cnt_;
}

void CommonEnemyDianaCrystal::updatePattern3() {
  if (action_phase_ == 0) {
    if (action_cnt_ >= pattern2_duration) {
      ProgressPhase();
      return;
    }
    // Both shooters read the one counter, so at the default intervals of 4 and 3 they fire
    // together every 12 steps.
    Bursts();
    Spiral();
  } else if (action_cnt_ >= pattern2_after_wait) {
    ResetPhase();
    return;
  }
  ++action_cnt_;
}

// Destroyed: it shrinks by its curve, then ends (its kill and drops were
// counted when it died).
void CommonEnemyDianaCrystal::updateDead() {
  if (dead_cnt_ < dead_duration) {
    SetScale(Curve(dead_curve, "dead_curve", Ratio(dead_cnt_, dead_duration)));
    ++dead_cnt_;
    return;
  }
  // The last curve reading is at 29/30 with the default duration, so the exact zero is written
  // here, whatever value the curve ends on.
  SetScale(0);
  state = EnemyObjectState::END;
}

}  // namespace game
