/*
 * Fixes its aim once in Init, then runs three phases, each with its own counter: the rise writes y
 * outright from the start point, the wait only counts, and the dart adds to x and y. The common
 * step follows in every phase, so residualFrame covers the rise and the wait as well.
 */
#include "game/battle/bullets/FrozenBitBullet.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletSteps.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"

namespace game {

void FrozenBitBullet::Init(float px, float py, float phigh, int attack_id, BattleCharObject* author,
                           BattleObject* follow, std::int64_t forced_id) {
  using namespace bullet_steps;
  start_x_ = px + world().random().Range(-first_x_random, first_x_random);
  start_y_ = py + first_y_hosei;
  CommonBullet::Init(start_x_, start_y_, phigh, attack_id, author, follow, forced_id);
  target_pos_ = {};
  if (const BattleEnemyManager* enemies = BattleEnemyManager::Instance(world())) {
    const EnemyObject* best = nullptr;
    for (const auto& ref : enemies->EnemyList()) {
      // Empty references are skipped. The strict comparison keeps the first of equals, and
      // distance plays no part.
      const EnemyObject* e = ref.Get();
      if (e != nullptr && (best == nullptr || e->HP > best->HP)) best = e;
    }
    if (best != nullptr) target_pos_ = best->GetPosition();
  }
  // Measured from the top of the rise, where the dart begins: from (0, 0) with first_distance 100,
  // a target at (100, 100) gives 0 degrees. Enemies that move later do not change it.
  target_angle_ = DegreeTo(start_x_, start_y_ + first_distance, target_pos_.x, target_pos_.y);
  rot = target_angle_ + target_add_angle;
  fb_state_ = FrozenBitState::Appear;
  fb_appear_cnt_ = 0;
  fb_wait_cnt_ = 0;
  fb_attack_cnt_ = 0;
}

void FrozenBitBullet::updateControllable() {
  using namespace bullet_steps;
  switch (fb_state_) {
    case FrozenBitState::Appear:
      // With first_frame 20 the counts 0 to 19 rise, so the curves are last read at 19/20; the
      // next step sets the exact top and aim. That step does not count as waiting.
      if (static_cast<float>(fb_appear_cnt_) < first_frame) {
        const float u = PhaseRatio(static_cast<float>(fb_appear_cnt_), first_frame);
        y = start_y_ + Share(first_curve, u) * first_distance;
        rot = target_angle_ + rotate_curve.Evaluate(u) * target_add_angle;
        ++fb_appear_cnt_;
      } else {
        fb_state_ = FrozenBitState::Wait;
        rot = target_angle_;
        y = start_y_ + first_distance;
      }
      break;
    case FrozenBitState::Wait:
      // With stop_frame 10, ten steps count and the eleventh only changes the state.
      if (static_cast<float>(fb_wait_cnt_) < stop_frame)
        ++fb_wait_cnt_;
      else
        fb_state_ = FrozenBitState::Attack;
      break;
    case FrozenBitState::Attack: {
      // The curve gives the speed of this step, not a gain on the last one: a value of 0.5 with
      // add_speed 8 moves 4 units.
      const float v =
          add_speed_curve.Evaluate(PhaseRatio(static_cast<float>(fb_attack_cnt_), add_speed_frame)) *
          add_speed;
      const float rad = target_angle_ * kDegToRad;
      x += v * std::cos(rad);
      y += v * std::sin(rad);
      ++fb_attack_cnt_;
      break;
    }
    default:
      break;
  }
  // Any speed of the common bullet moves the shard on top of the phase's own motion.
  CommonBullet::updateControllable();
}

void FrozenBitBullet::Describe(engine::TypeBuilder<FrozenBitBullet>& t) {
  t.Base<CommonBullet>()
      .Field("first_x_random", &FrozenBitBullet::first_x_random)
      .Field("first_y_hosei", &FrozenBitBullet::first_y_hosei)
      .Field("first_frame", &FrozenBitBullet::first_frame)
      .Field("first_distance", &FrozenBitBullet::first_distance)
      .Field("first_curve", &FrozenBitBullet::first_curve)
      .Field("rotate_curve", &FrozenBitBullet::rotate_curve)
      .Field("target_add_angle", &FrozenBitBullet::target_add_angle)
      .Field("stop_frame", &FrozenBitBullet::stop_frame)
      .Field("add_speed_frame", &FrozenBitBullet::add_speed_frame)
      .Field("add_speed_curve", &FrozenBitBullet::add_speed_curve)
      .Field("add_speed", &FrozenBitBullet::add_speed);
}

}  // namespace game
