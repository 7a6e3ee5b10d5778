/*
 * Builds the master data and the objects that the enemy tests work on. SetUp fills the attack,
 * buff and enemy tables before each test body, so Spawn and Init find their rows by id. Row and
 * Enemy start from neutral defaults and let the caller override single keys, which keeps the
 * expected numbers simple to work out.
 */
#include "tests/enemies/EnemyObjectTestSupport.h"

using battle_test::AttackRow;
using enemy_test::EnemyWorld;
using game::BulletObject;
using game::EnemyObject;
using EState = game::EnemyObject::EnemyObjectState;
using nlohmann::json;

namespace enemy_object_test {

namespace {

// Rows whose results are fixed: no author, attack and defence ignored, no spread.
json Row(int id, json extra) {
  json row = AttackRow(id, {{"ignorephatk", true},
                            {"ignorephdef", true},
                            {"ignoremgatk", true},
                            {"ignoremgdef", true},
                            {"hitInterval", 12}});
  // Copied after the defaults, so a key in extra replaces the default of the same name as well as
  // adding new ones.
  for (auto& [k, v] : extra.items()) row[k] = v;
  return row;
}

// Master rows: 1010 gains 10 HP per vital level and 10 SP per defence level;
// 1020 cannot be stunned (no SP); 1030 takes the smallest poison ticks.
json Enemy(int id, json extra) {
  json row = {{"mst_id", id},  {"hplv0", 0}, {"hplvmax", 1010}, {"splv0", 0},      {"splvmax", 1010},
              {"defHigh", 10}, {"patk0", 0}, {"patkmax", 0},    {"shadowtype", 0}, {"poisonTolerance", 1.0}};
  // For 1020 this turns splvmax from 1010 into 0, which leaves it without a stun gauge. An empty
  // extra keeps the defaults.
  for (auto& [k, v] : extra.items()) row[k] = v;
  return row;
}

}  // namespace

void EnemyObjectTest::SetUp() {
  w.SetTable(
      "MstAttack",
      json::array({Row(1, {{"phatk", 100}, {"phstun", 30}, {"stunRate", 2.0}}),
                   Row(2, {{"phatk", 10}, {"forcestun", true}}),
                   Row(3, {{"phatk", 10}, {"extype", 3}, {"exval", 100.0}}),
                   Row(4, {{"attacktype", 2}, {"phatk", 300}}), Row(5, {{"attacktype", 3}, {"phatk", 50}}),
                   Row(6, {{"phatk", 1}, {"buf_group_id", 9}}), Row(7, {{"phatk", 1}, {"poison", 1.0}})}));
  // Attack row 6 names buff group 9, which is the first record here.
  w.SetTable("MstBuffDebuff", json::array({{{"mst_id", 1},
                                            {"group_id", 9},
                                            {"type", 2},
                                            {"calcType", 1},
                                            {"paramType", 5},
                                            {"efficient", -5.0},
                                            {"activeFrame", 60}},
                                           {{"mst_id", 2},
                                            {"group_id", 8},
                                            {"type", 1},
                                            {"calcType", 1},
                                            {"paramType", 22},
                                            {"efficient", 5.0},
                                            {"activeFrame", 600}}}));
  w.SetTable("MstEnemy", json::array({Enemy(1010, {}), Enemy(1020, {{"splvmax", 0}}),
                                      Enemy(1030, {{"poisonTolerance", 0.0}})}));
}

// The default levels of 100 and 10 give 1000 HP and 100 SP on enemy 1010.
EnemyObject* EnemyObjectTest::Controllable(int mst_id, int lv_vital, int lv_def) {
  EnemyObject* e = w.Spawn(mst_id, EnemyWorld::Row(0, 0, lv_vital, 0, lv_def));
  // ASSERT_NE cannot be used in a function that returns a value, so a failed spawn is recorded
  // here, the state change is skipped and null goes back to the caller.
  EXPECT_NE(e, nullptr);
  if (e != nullptr) e->state = EState::CONTROLABLE;
  return e;
}

// Each call adds a new bullet object, so a test can tell a repeated hit by one bullet from hits by
// two. The bullet is placed at the origin, which does not matter when it is passed to Damage by
// hand.
BulletObject* EnemyObjectTest::Bullet(int id, game::BattleCharObject* author) {
  auto* b = w.Add<BulletObject>("bullet");
  b->Init(0, 0, 0, id, author, nullptr, 0);
  return b;
}

}  // namespace enemy_object_test
