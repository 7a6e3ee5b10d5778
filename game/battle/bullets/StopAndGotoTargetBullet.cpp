#include "game/battle/bullets/StopAndGotoTargetBullet.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletSteps.h"

namespace game {

void StopAndGotoTargetBullet::Init(float px, float py, float phigh, int attack_id, BattleCharObject* author,
                                   BattleObject* follow, std::int64_t forced_id) {
  CommonBullet::Init(px, py, phigh, attack_id, author, follow, forced_id);
  sagt_state_ = SAGTBulletState::Appear;
  appear_cnt_ = 0;
  wait_cnt_ = 0;
  attack_cnt_ = 0;
}

void StopAndGotoTargetBullet::updateControllable() {
  using namespace bullet_steps;
  switch (sagt_state_) {
    case SAGTBulletState::Appear:
      if (static_cast<float>(appear_cnt_) < first_frame) {
        speed_ = first_curve.Evaluate(PhaseRatio(static_cast<float>(appear_cnt_), first_frame)) * first_speed;
        ++appear_cnt_;
      } else {
        sagt_state_ = SAGTBulletState::Wait;
        speed_ = 0;
      }
      break;
    case SAGTBulletState::Wait:
      if (static_cast<float>(wait_cnt_) < stop_frame) {
        ++wait_cnt_;
      } else {
        sagt_state_ = SAGTBulletState::Attack;
        degree_ = DegreeTo(x, y, target_pos_.x, target_pos_.y);
      }
      break;
    case SAGTBulletState::Attack:
      speed_ =
          add_speed_curve.Evaluate(PhaseRatio(static_cast<float>(attack_cnt_), add_speed_frame)) * add_speed;
      ++attack_cnt_;
      break;
    default:
      break;
  }
  CommonBullet::updateControllable();
}

void StopAndGotoTargetBullet::Describe(engine::TypeBuilder<StopAndGotoTargetBullet>& t) {
  t.Base<CommonBullet>()
      .Field("first_frame", &StopAndGotoTargetBullet::first_frame)
      .Field("first_curve", &StopAndGotoTargetBullet::first_curve)
      .Field("stop_frame", &StopAndGotoTargetBullet::stop_frame)
      .Field("add_speed_frame", &StopAndGotoTargetBullet::add_speed_frame)
      .Field("add_speed_curve", &StopAndGotoTargetBullet::add_speed_curve)
      .Field("add_speed", &StopAndGotoTargetBullet::add_speed);
}

}  // namespace game
