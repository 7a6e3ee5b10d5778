#include "tests/battle/bullets/BulletManagerTestSupport.h"

#include "engine/core/Json.h"

namespace bullet_manager_test {

using battle_test::AttackRow;
using game::EnemyObject;
using nlohmann::json;

json FixedAttack(int id, json extra) {
  json row =
      AttackRow(id, {{"phatk", 100}, {"ignorephatk", true}, {"ignorephdef", true}, {"hitInterval", 30}});
  for (auto& [k, v] : extra.items()) row[k] = v;
  return row;
}

void BulletManagerTest::SetUp() {
  w.SetTable(
      "MstAttack",
      json::array({FixedAttack(10, {{"pierce", 1}}), FixedAttack(11, {{"radius", 0.0}}),
                   FixedAttack(12, {{"decayPerHit", 0.25}}),
                   FixedAttack(13, {{"residualFrame", 5000}, {"activeFrame", 5000}}),
                   FixedAttack(14, {{"attacktype", 2}, {"targetTsukaima", true}, {"targetEnemy", false}}),
                   FixedAttack(15, {{"targetTsukaima", true}, {"targetEnemy", false}}),
                   FixedAttack(16, {{"attacktype", 4}, {"pierce", 1}})}));
  w.AddBulletSystem({10, 11, 12, 13, 14, 15, 16});
  w.SetTable("MstEnemy", json::array({{{"mst_id", 1}}}));
}

EnemyObject* BulletManagerTest::AddEnemy(float x, float y) {
  auto* e = w.Add<EnemyObject>("enemy");
  e->mst_id = 1;
  e->Init(game::MstBattleEnemyTable{}, 0, nullptr);  // a live enemy: its step ages the hit log
  e->state = EnemyObject::EnemyObjectState::CONTROLABLE;
  // The enemy's hit point lies kBodyOffset above its ground point: the
  // ground goes below (x, y) so that its circle is centred there.
  e->x = x;
  e->y = y - EnemyObject::kBodyOffset;
  e->HP = e->HPMax = 1000;
  e->collision_objects.emplace_back(w->CreateObject("marker", &e->object()));
  e->collision_radius.push_back(10);
  w.enemies.push_back(e);
  return e;
}

}  // namespace bullet_manager_test
