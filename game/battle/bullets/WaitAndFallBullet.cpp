#include "game/battle/bullets/WaitAndFallBullet.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletSteps.h"

namespace game {

void WaitAndFallBullet::Init(float px, float py, float phigh, int attack_id, BattleCharObject* author,
                             BattleObject* follow, std::int64_t forced_id) {
  fall_speed_ = base_fall_speed;
  CommonBullet::Init(px, py, phigh, attack_id, author, follow, forced_id);
  const float s = scale_curve.Evaluate(0);
  scaleX = s;
  scaleY = s;
}

void WaitAndFallBullet::updateControllable() {
  if (frameCount < wait_frame_) {
    const float s = scale_curve.Evaluate(bullet_steps::PhaseRatio(frameCount, wait_frame_));
    scaleX = s;
    scaleY = s;
  } else {
    scaleX = 1;
    scaleY = 1;
    high -= fall_speed_;
    if (high <= 0) {
      high = 0;
      if (on_finish_) {
        // A copy runs, so a callback that sets a new one for the next life is safe.
        const OnFallFinish run = on_finish_;
        run();
      }
      Dispose();
      return;
    }
    fall_speed_ *= multiple_speed;
  }
  CommonBullet::updateControllable();
}

void WaitAndFallBullet::Describe(engine::TypeBuilder<WaitAndFallBullet>& t) {
  t.Base<CommonBullet>()
      .Field("base_fall_speed", &WaitAndFallBullet::base_fall_speed)
      .Field("multiple_speed", &WaitAndFallBullet::multiple_speed)
      .Field("scale_curve", &WaitAndFallBullet::scale_curve);
}

}  // namespace game
