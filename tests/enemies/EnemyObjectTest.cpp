#include <gtest/gtest.h>

#include "game/battle/fighters/BattleCharBuffDebuffFactory.h"
#include "game/enemies/EnemyObject.h"
#include "tests/battle/BattleTestWorld.h"

using battle_test::AttackRow;
using battle_test::BattleWorld;
using game::BulletObject;
using game::EnemyObject;
using EState = game::EnemyObject::EnemyObjectState;
using nlohmann::json;

namespace {

// Rows whose results are fixed: no author, attack and defence ignored, no spread.
json Row(int id, json extra) {
  json row = AttackRow(id, {{"ignorephatk", true},
                            {"ignorephdef", true},
                            {"ignoremgatk", true},
                            {"ignoremgdef", true},
                            {"hitInterval", 12}});
  for (auto& [k, v] : extra.items()) row[k] = v;
  return row;
}

class EnemyObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.SetTable(
        "MstAttack",
        json::array({Row(1, {{"phatk", 100}, {"phstun", 30}, {"stunRate", 2.0}}),
                     Row(2, {{"phatk", 10}, {"forcestun", true}}),
                     Row(3, {{"phatk", 10}, {"extype", 3}, {"exval", 100.0}}),
                     Row(4, {{"attacktype", 2}, {"phatk", 300}}), Row(5, {{"attacktype", 3}, {"phatk", 50}}),
                     Row(6, {{"phatk", 1}, {"buf_group_id", 9}}), Row(7, {{"phatk", 1}, {"poison", 1.0}})}));
    w.SetTable("MstBuffDebuff", json::array({{{"mst_id", 1},
                                              {"group_id", 9},
                                              {"type", 2},
                                              {"calcType", 1},
                                              {"paramType", 5},
                                              {"efficient", -5.0},
                                              {"activeFrame", 60}}}));
    w.SetTable("MstEnemy", json::array({{{"mst_id", 1010}, {"poisonTolerance", 1.0}}}));
    w.Add<game::BattleCharBuffDebuffFactory>("buffs");
    enemy = MakeEnemy();
  }
  EnemyObject* MakeEnemy() {
    auto* e = w.Add<EnemyObject>("enemy");
    e->mst_id = 1010;
    e->state = EState::CONTROLABLE;
    e->HP = e->HPMax = 1000;
    e->SP = e->SPMax = 100;
    return e;
  }
  BulletObject* Bullet(int id, game::BattleCharObject* author = nullptr) {
    auto* b = w.Add<BulletObject>("bullet");
    b->Init(0, 0, 0, id, author, nullptr, 0);
    return b;
  }
  const game::MstAttack& RowOf(int id) { return *game::BattleMasterLookup::Attack(*w, id); }

  BattleWorld w;
  EnemyObject* enemy = nullptr;
};

TEST_F(EnemyObjectTest, IsDamagableByRowKindStateAndInvincibility) {
  struct Case {
    EState state;
    bool invincible;
    bool attack;  // expected for an Attack row
    bool heal;    // expected for a RecoverHP row
  };
  const Case cases[] = {{EState::CONTROLABLE, false, true, true}, {EState::STUN, false, true, true},
                        {EState::APPEAR, false, false, true},     {EState::CONTROLABLE, true, false, true},
                        {EState::DEAD, false, false, false},      {EState::END, false, false, false}};
  for (const Case& c : cases) {
    enemy->state = c.state;
    enemy->invincible = c.invincible;
    EXPECT_EQ(enemy->IsDamagable(RowOf(1)), c.attack) << static_cast<int>(c.state) << c.invincible;
    EXPECT_EQ(enemy->IsDamagable(RowOf(4)), c.heal) << static_cast<int>(c.state) << c.invincible;
  }
}

TEST_F(EnemyObjectTest, AttackTakesHpAndStunGaugeAndLogsTheHit) {
  BulletObject* b = Bullet(1);
  enemy->Damage(b);
  EXPECT_EQ(enemy->HP, 900);
  EXPECT_EQ(enemy->SP, 70);
  EXPECT_TRUE(enemy->IsAlreadyHit(b->uniqueID));
  EXPECT_EQ(enemy->HitLogs().front().frame, 12);

  enemy->invincible = true;
  enemy->Damage(Bullet(1));
  EXPECT_EQ(enemy->HP, 900);  // nothing while invincible
  enemy->invincible = false;

  enemy->Damage(Bullet(2));  // forcestun empties the gauge: stunned
  EXPECT_EQ(enemy->SP, 0);
  EXPECT_EQ(enemy->state, EState::STUN);
  enemy->Damage(Bullet(1));  // the row's stunRate 2 while stunned
  EXPECT_EQ(enemy->HP, 890 - 200);

  enemy->HP = 50;
  enemy->Damage(Bullet(1));
  EXPECT_EQ(enemy->state, EState::DEAD);
}

TEST_F(EnemyObjectTest, DrainHealsTheAuthorAndBuffAndPoisonFollowTheRow) {
  EnemyObject* author = MakeEnemy();
  author->HP = 500;
  BulletObject* drain = Bullet(3, author);
  enemy->Damage(drain);
  EXPECT_EQ(enemy->HP, 990);
  EXPECT_EQ(author->HP, 600);  // exval 100, capped at the maximum
  EXPECT_TRUE(author->IsAlreadyHit(drain->uniqueID));

  enemy->pdef = 20;
  enemy->Damage(Bullet(6));
  ASSERT_EQ(enemy->BuffDebuffList().size(), 1u);
  EXPECT_EQ(enemy->GetPhDefense(), 15);
  enemy->Damage(Bullet(7));  // poison chance 1 at tolerance 1
  EXPECT_TRUE(enemy->isPoison);
}

TEST_F(EnemyObjectTest, RecoveriesFillTheGauges) {
  enemy->HP = 800;
  enemy->SP = 10;
  enemy->RecoverHP(Bullet(4));
  EXPECT_EQ(enemy->HP, 1000);  // 300 capped at the maximum
  enemy->RecoverSP(Bullet(5));
  EXPECT_EQ(enemy->SP, 60);  // 50 % of SPMax 100
  enemy->StartBadStatusPoison();
  enemy->StartBadStatusParalyze();
  enemy->HP = 1;
  enemy->SP = 0;
  enemy->RecoverALL(nullptr);
  EXPECT_EQ(enemy->HP, 1000);
  EXPECT_EQ(enemy->SP, 100);
  EXPECT_FALSE(enemy->isPoison);
  EXPECT_FALSE(enemy->isParalyze);
}

TEST_F(EnemyObjectTest, ControllableStepRunsBadStatusThenHitLogAndBuffs) {
  enemy->StartBadStatusPoison();
  enemy->LogHit(77, 1);
  w->RunFixedSteps(1);
  EXPECT_EQ(enemy->HP, 1000 - 20);  // 0.6 x 1000 / 30 at tolerance 1
  EXPECT_EQ(enemy->badStatusCntPoison, 1);
  EXPECT_FALSE(enemy->IsAlreadyHit(77));

  enemy->state = EState::APPEAR;  // the clock runs only while active or stunned
  w->RunFixedSteps(30);
  EXPECT_EQ(enemy->badStatusCntPoison, 1);
  enemy->state = EState::STUN;
  w->RunFixedSteps(29);
  EXPECT_EQ(enemy->HP, 980);
  w->RunFixedSteps(1);  // count 30: the second tick
  EXPECT_EQ(enemy->HP, 960);

  enemy->invincible = true;  // no poison damage while invincible
  w->RunFixedSteps(30);
  EXPECT_EQ(enemy->HP, 960);
}

}  // namespace
