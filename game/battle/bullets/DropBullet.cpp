/*
 * Sets the height from the curve, then leaves moving and counting frameCount to the common step.
 */
#include "game/battle/bullets/DropBullet.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletSteps.h"

namespace game {

void DropBullet::Init(float px, float py, float phigh, int attack_id, BattleCharObject* author,
                      BattleObject* follow, std::int64_t forced_id) {
  CommonBullet::Init(px, py, phigh, attack_id, author, follow, forced_id);
  // Must follow the common start, which puts in the template's heading and speed.
  SetFirstDegree(world().random().Range(0.0f, 360.0f));
  SetFirstSpeed(move_speed);
}

void DropBullet::updateControllable() {
  // Inclusive: drop_frame 30 arcs for frameCount 0 to 30, which is 31 steps.
  if (frameCount <= drop_frame) {
    high = drop_curve.Evaluate(bullet_steps::PhaseRatio(frameCount, drop_frame)) * drop_height;
  } else {
    high = 0;
    // The common step below still runs, so frameCount goes on toward residualFrame.
    speed_ = 0;
  }
  CommonBullet::updateControllable();
}

void DropBullet::Describe(engine::TypeBuilder<DropBullet>& t) {
  t.Base<CommonBullet>()
      .Field("move_speed", &DropBullet::move_speed)
      .Field("drop_frame", &DropBullet::drop_frame)
      .Field("drop_curve", &DropBullet::drop_curve)
      .Field("drop_height", &DropBullet::drop_height);
}

}  // namespace game
