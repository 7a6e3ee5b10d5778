/*
 * On each fixed step with the battle controllable, compares the count with the schedule, fires a
 * volley when one is due, then advances the count. Fire reads position, author and forced id once,
 * so the bullets of a volley share them and differ only in heading. Bullets come straight from
 * BulletFactory; without one the volley is lost, yet the count still moves on.
 */
#include "game/battle/bullets/BulletCreater.h"

#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/battle/fighters/BattleObject.h"

namespace game {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

void BulletCreater::OnEnable() { cnt_ = 0; }

void BulletCreater::FixedUpdate() { update(); }

void BulletCreater::update() {
  if (!BattleObject::IsBattleControlable(world())) return;
  // Tested before the count moves, so a delay of 0 fires on the first controllable step after
  // enabling.
  if (IsFireStep()) Fire();
  ++cnt_;
}

bool BulletCreater::IsFireStep() const {
  if (!loop) return cnt_ == delay;
  // A remainder by 0 is the count itself, so such an emitter fires once, at delay.
  const int remainder = create_interval != 0 ? cnt_ % create_interval : cnt_;
  // With create_interval 30 and delay 10 this holds at counts 10, 40 and 70. For a positive
  // interval the delay must be below it, or no count matches.
  return remainder == delay;
}

float BulletCreater::WayDegree(int i) const {
  // With angle 90 and a spacing of 20, three ways give 70, 90 and 110; four ways start from 60
  // here and the next line shifts them to 50, 70, 90 and 110.
  float degree = angle - angle_way_interval * static_cast<float>(way - 1) / 2.0f +
                 static_cast<float>(i) * angle_way_interval;
  if (way % 2 == 0) degree -= angle_way_interval / 2.0f;
  return degree;
}

void BulletCreater::Fire() {
  if (way <= 0) return;
  BulletFactory* factory = BulletFactory::Instance(world());
  if (factory == nullptr) return;
  const engine::Vec3 p = GetPosition();
  BattleCharObject* author = GetBattleChara();
  const std::int64_t unique = GetUnique();
  for (int i = 0; i < way; ++i) {
    BulletObject* bullet = factory->Create(bullet_mst_id, p.x, p.y, 0, author, nullptr, unique);
    // Create has already run Init, so these values replace what it set; a bullet of another kind
    // keeps its own motion.
    if (auto* common = dynamic_cast<CommonBullet*>(bullet)) {
      common->SetFirstSpeed(speed);
      common->SetAddRotate(add_rotate);
      common->SetFirstDegree(WayDegree(i));
    }
  }
}

engine::Vec3 BulletCreater::GetPosition() const {
  const engine::Vec3 own = object().LocalPosition();
  float px = own.x;
  float py = own.y;
  float pz = own.z;
  const engine::SceneObject* node = &object();
  const engine::SceneObject* stop = position_parent.Get();
  while (const engine::SceneObject* up = node->parent()) {
    // Scale, then turn, then shift: a point (1, 0) under a parent of scale 2, turned 90 degrees
    // and placed at (5, 5), becomes (5, 7).
    const engine::Vec3 s = up->LocalScale();
    const float sx = px * s.x;
    const float sy = py * s.y;
    const float rad = up->LocalRotation() * kDegToRad;
    const float c = std::cos(rad);
    const float sn = std::sin(rad);
    const engine::Vec3 at = up->LocalPosition();
    px = sx * c - sy * sn + at.x;
    py = sx * sn + sy * c + at.y;
    pz = at.z;
    // Checked after composing, so position_parent's own transform is included.
    if (up == stop) break;
    node = up;
  }
  return {px, py, pz};
}

BattleCharObject* BulletCreater::GetBattleChara() const { return nullptr; }

std::int64_t BulletCreater::GetUnique() const {
  if (!unique_absolute_flag) return 0;
  // Id 23001 with index 2 gives -2300102; widening before the multiplication keeps a large id from
  // overflowing int.
  return -(static_cast<std::int64_t>(bullet_mst_id) * 100 + unique_index);
}

void BulletCreater::Describe(engine::TypeBuilder<BulletCreater>& t) {
  t.Field("position_parent", &BulletCreater::position_parent)
      .Field("bullet_mst_id", &BulletCreater::bullet_mst_id)
      .Field("unique_absolute_flag", &BulletCreater::unique_absolute_flag)
      .Field("unique_index", &BulletCreater::unique_index)
      .Field("create_interval", &BulletCreater::create_interval)
      .Field("speed", &BulletCreater::speed)
      .Field("angle", &BulletCreater::angle)
      .Field("way", &BulletCreater::way)
      .Field("angle_way_interval", &BulletCreater::angle_way_interval)
      .Field("delay", &BulletCreater::delay)
      .Field("loop", &BulletCreater::loop)
      .Field("add_rotate", &BulletCreater::add_rotate);
}

}  // namespace game
