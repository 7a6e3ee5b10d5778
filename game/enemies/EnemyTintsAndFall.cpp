#include "game/enemies/EnemyTintsAndFall.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyFactory.h"
#include "game/enemies/EnemyObject.h"

namespace game {

const engine::Material& EnemyTints::Current(const EnemyFactory& f, bool poison, bool paralyze) const {
  if (damage_cnt > 0) return f.damage_material;
  if (buff_cnt > 0) return f.buff_material;
  if (debuff_cnt > 0) return f.debuff_material;
  if (poison) return f.poison_material;
  if (paralyze) return f.paralyze_material;
  return f.default_material;
}

const engine::Material* EnemyTints::StartBuffGroup(engine::World& world, const EnemyFactory* factory,
                                                   int group_id, int buff_fade, int debuff_fade) {
  const engine::Material* shown = nullptr;
  for (const MstBuffDebuff& row : world.State<MasterTables>().Instance<MstBuffDebuff>().DataList()) {
    if (row.group_id != group_id) continue;
    if (row.type == BuffType::Buff) {
      buff_cnt = buff_fade;
      if (factory != nullptr) shown = &factory->buff_material;
    } else if (row.type == BuffType::Debuff) {
      debuff_cnt = debuff_fade;
      if (factory != nullptr) shown = &factory->debuff_material;
    }
  }
  return shown;
}

void EnemyDeathFall::Begin(engine::Random& random, float x, float speed) {
  add_rot = static_cast<float>(random.Range(3, 6));
  if (random.Range(0, 2) != 0) add_rot = -add_rot;
  rot = 0;
  constexpr float kRadians = 3.14159265358979f / 180.0f;
  const float a = static_cast<float>(random.Range(-45, 45)) * kRadians;
  add_x = std::abs(std::cos(a) * speed);
  if (x > 0) add_x = -add_x;
  add_y = std::sin(a) * speed;
  fallen = false;
  bound_cnt = 0;
}

void EnemyDeathFall::Step(float& x, float& y, float& high, const engine::Curve& bound, int bound_frame,
                          float high_max, float fall_speed) {
  if (fallen) {
    const int c = bound_cnt;
    // A bounce of no steps does not bounce.
    if (bound_frame > 0) {
      bound_cnt = (c + 1) % bound_frame;
      high = bound.Evaluate(static_cast<float>(c) / static_cast<float>(bound_frame)) * high_max;
    } else {
      high = 0;
    }
  } else {
    high -= fall_speed;
    if (high <= 0) {
      high = 0;
      fallen = true;
    }
  }
  x += add_x;
  y += add_y;
  rot += add_rot;
}

void StepDeathFall(EnemyObject& enemy, EnemyDeathFall& fall, const engine::Curve& bound, int bound_frame,
                   float high_max, float fall_speed) {
  if (enemy.IsEnemyOutOfCanvas()) {
    enemy.state = EnemyObject::EnemyObjectState::END;
    return;
  }
  fall.Step(enemy.x, enemy.y, enemy.high, bound, bound_frame, high_max, fall_speed);
  if (engine::SceneObject* r = enemy.rotate.Get()) r->SetLocalRotation(fall.rot);
  if (engine::SceneObject* g = enemy.global_position.Get()) g->SetLocalPosition({enemy.x, enemy.y, 0});
  if (engine::SceneObject* h = enemy.higher_position.Get()) h->SetLocalPosition({0, enemy.high, 0});
}

}  // namespace game
