#include "game/battle/bullets/BrokenRockBullet.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletSteps.h"

namespace game {

void BrokenRockBullet::Init(float px, float py, float phigh, int attack_id, BattleCharObject* author,
                            BattleObject* follow, std::int64_t forced_id) {
  engine::Random& random = world().random();
  high_ = random.Range(min_high, max_high);
  // The setters fix the template values, which the common start then takes.
  SetFirstSpeed(random.Range(min_speed, max_speed));
  const int side = random.Range(0, 2);
  const float spin = random.Range(min_add_rot, max_add_rot);
  SetAddRotate(side == 1 ? -spin : spin);
  SetFirstDegree(random.Range(0.0f, 360.0f));
  jump_frame_ = random.Range(min_jump_frame, max_jump_frame);
  sprite_index_ = sprites.empty() ? -1 : random.Range(0, static_cast<int>(sprites.size()));
  for (std::size_t i = 0; i < sprites.size(); ++i)
    if (engine::SceneObject* s = sprites[i].Get()) s->SetActive(static_cast<int>(i) == sprite_index_);
  CommonBullet::Init(px, py, phigh, attack_id, author, follow, forced_id);
}

void BrokenRockBullet::updateControllable() {
  high = jump_curve.Evaluate(bullet_steps::PhaseRatio(frameCount, jump_frame_)) * high_;
  CommonBullet::updateControllable();
}

void BrokenRockBullet::Describe(engine::TypeBuilder<BrokenRockBullet>& t) {
  t.Base<CommonBullet>()
      .Field("sprites", &BrokenRockBullet::sprites)
      .Field("min_high", &BrokenRockBullet::min_high)
      .Field("max_high", &BrokenRockBullet::max_high)
      .Field("min_speed", &BrokenRockBullet::min_speed)
      .Field("max_speed", &BrokenRockBullet::max_speed)
      .Field("min_add_rot", &BrokenRockBullet::min_add_rot)
      .Field("max_add_rot", &BrokenRockBullet::max_add_rot)
      .Field("min_jump_frame", &BrokenRockBullet::min_jump_frame)
      .Field("max_jump_frame", &BrokenRockBullet::max_jump_frame)
      .Field("jump_curve", &BrokenRockBullet::jump_curve);
}

}  // namespace game
