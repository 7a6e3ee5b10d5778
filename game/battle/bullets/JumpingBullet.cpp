/*
 * Derives its height from frameCount before the common step moves it and counts that up, so the
 * first moving step reads the curve at its start.
 */
#include "game/battle/bullets/JumpingBullet.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletSteps.h"

namespace game {

void JumpingBullet::Init(float px, float py, float phigh, int attack_id, BattleCharObject* author,
                         BattleObject* follow, std::int64_t forced_id) {
  CommonBullet::Init(px, py, phigh, attack_id, author, follow, forced_id);
  // Drawn after the common start, which sets the template's heading. The picture's turn is a
  // separate draw, unrelated to the flight.
  SetFirstDegree(world().random().Range(0.0f, 360.0f));
  rot = world().random().Range(0.0f, 360.0f);
  SetFirstSpeed(renga_move_speed);
}

void JumpingBullet::updateControllable() {
  high = renga_hop_curve.Evaluate(bullet_steps::PhaseRatio(frameCount, renga_hop_frame)) * hop_hight;
  // Added to the common step's own picture rotation; a rot_speed of 10 alone makes a full turn in
  // 36 steps.
  rot += rot_speed;
  CommonBullet::updateControllable();
}

void JumpingBullet::Describe(engine::TypeBuilder<JumpingBullet>& t) {
  t.Base<CommonBullet>()
      .Field("renga_move_speed", &JumpingBullet::renga_move_speed)
      .Field("renga_hop_frame", &JumpingBullet::renga_hop_frame)
      .Field("renga_hop_curve", &JumpingBullet::renga_hop_curve)
      .Field("hop_hight", &JumpingBullet::hop_hight)
      .Field("rot_speed", &JumpingBullet::rot_speed);
}

}  // namespace game
