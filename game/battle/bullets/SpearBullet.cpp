#include "game/battle/bullets/SpearBullet.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletSteps.h"

namespace game {

void SpearBullet::Init(float px, float py, float phigh, int attack_id, BattleCharObject* author,
                       BattleObject* follow, std::int64_t forced_id) {
  start_pos_ = {px, py};
  CommonBullet::Init(px, py, phigh, attack_id, author, follow, forced_id);
}

void SpearBullet::updateControllable() {
  using namespace bullet_steps;
  const float t = PhaseRatio(frameCount, destination_frame);
  const float share = std::clamp(t, 0.0f, 1.0f);
  x = start_pos_.x + (destination_.x - start_pos_.x) * share;
  y = start_pos_.y + (destination_.y - start_pos_.y) * share;
  high = higher_curve.Evaluate(t) * max_height;
  switch (direction_) {
    case EnemyDirection::UP:
    case EnemyDirection::DOWN:
      rot = t < 0.5f ? 90.0f : 270.0f;
      break;
    case EnemyDirection::LEFT:
      rot = 90.0f + (270.0f - 90.0f) * t;
      break;
    case EnemyDirection::RIGHT:
      rot = 90.0f + (-90.0f - 90.0f) * t;
      break;
    default:
      break;
  }
  if (frameCount >= destination_frame) {
    if (BulletManager* manager = BulletManager::Instance(world()))
      manager->CreateForBullet(create_bullet_id, x, y, 0, Author(), nullptr, 0);
    Dispose();
  }
  ++frameCount;
}

void SpearBullet::Describe(engine::TypeBuilder<SpearBullet>& t) {
  t.Base<CommonBullet>()
      .Field("create_bullet_id", &SpearBullet::create_bullet_id)
      .Field("higher_curve", &SpearBullet::higher_curve)
      .Field("max_height", &SpearBullet::max_height)
      .Field("destination_frame", &SpearBullet::destination_frame);
}

}  // namespace game
