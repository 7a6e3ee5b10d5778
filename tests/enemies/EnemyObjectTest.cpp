#include <gtest/gtest.h>

#include <vector>

#include "game/battle/bullets/BulletObject.h"
#include "game/battle/effects/DamageNumericFactory.h"
#include "game/battle/effects/DamageNumericObject.h"
#include "game/battle/scene/BattleState.h"
#include "tests/enemies/EnemyTestSupport.h"

using battle_test::AttackRow;
using enemy_test::EnemyWorld;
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

// Master rows: 1010 gains 10 HP per vital level and 10 SP per defence level;
// 1020 cannot be stunned (no SP); 1030 takes the smallest poison ticks.
json Enemy(int id, json extra) {
  json row = {{"mst_id", id},  {"hplv0", 0}, {"hplvmax", 1010}, {"splv0", 0},      {"splvmax", 1010},
              {"defHigh", 10}, {"patk0", 0}, {"patkmax", 0},    {"shadowtype", 0}, {"poisonTolerance", 1.0}};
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
  // A live enemy of the id, made controllable as its family's entrance would.
  EnemyObject* Controllable(int mst_id, int lv_vital = 100, int lv_def = 10) {
    EnemyObject* e = w.Spawn(mst_id, EnemyWorld::Row(0, 0, lv_vital, 0, lv_def));
    EXPECT_NE(e, nullptr);
    if (e != nullptr) e->state = EState::CONTROLABLE;
    return e;
  }
  BulletObject* Bullet(int id, game::BattleCharObject* author = nullptr) {
    auto* b = w.Add<BulletObject>("bullet");
    b->Init(0, 0, 0, id, author, nullptr, 0);
    return b;
  }
  const game::MstAttack& RowOf(int id) { return *game::BattleMasterLookup::Attack(*w, id); }
  float StunNodeX(const EnemyObject& e) { return e.stun_position->LocalPosition().x; }

  EnemyWorld w;
};

TEST_F(EnemyObjectTest, InitPlacesTheEnemyAtTheRowsTileAndRegistersIt) {
  EnemyObject* e = w.Spawn(1010, EnemyWorld::Row(2, 3, 10, 20, 30));
  ASSERT_NE(e, nullptr);
  EXPECT_NE(e, w.source);
  EXPECT_TRUE(e->object().activeInHierarchy());
  EXPECT_EQ(e->state, EState::APPEAR);
  EXPECT_EQ(e->tileX, 2);
  EXPECT_EQ(e->nextTileY, 3);
  EXPECT_EQ(e->GetGlobalPosition(), (engine::Vec3{100, 150, 0}));
  EXPECT_EQ(e->GetHighPosition(), (engine::Vec3{0, 10, 0}));
  EXPECT_EQ(e->GetPosition(), (engine::Vec3{100, 175, 0}));
  EXPECT_EQ(e->GetDamagePosition(), (engine::Vec3{100, 185, 0}));
  EXPECT_EQ(e->level_total, 60);
  EXPECT_EQ(e->HPMax, 100);
  EXPECT_EQ(e->SPMax, 300);
  EXPECT_TRUE(e->isStunable);
  ASSERT_EQ(w.registry->EnemyList().size(), 1u);
  EXPECT_EQ(w.registry->EnemyList()[0].Get(), e);

  // The lunge and stun offsets move every point above the ground node.
  e->attack_position->SetLocalPosition({5, 0, 0});
  e->stun_position->SetLocalPosition({0, -2, 0});
  EXPECT_EQ(e->GetShadowPosition(), (engine::Vec3{105, 148, 0}));
  EXPECT_EQ(e->GetDamagePosition(), (engine::Vec3{105, 183, 0}));
}

TEST_F(EnemyObjectTest, WithoutItsMasterRowTheEnemyIsLoggedAndVanishes) {
  EnemyObject* e = w.Spawn(4040, EnemyWorld::Row(0, 0, 1, 1, 1));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->state, EState::END);
  EXPECT_TRUE(w.w.log.Contains("enemy 4040"));
  EXPECT_TRUE(w.registry->EnemyList().empty());
  w->RunFixedSteps(1);
  w->RunFrames(1);
  EXPECT_EQ(w.registry->EnemyDeadCountList().size(), 0u);
}

TEST_F(EnemyObjectTest, IsDamagableByRowKindStateAndInvincibility) {
  EnemyObject* enemy = Controllable(1010);
  struct Case {
    EState state;
    bool muteki;
    bool attack;  // expected for an Attack row
    bool heal;    // expected for a RecoverHP row
  };
  const Case cases[] = {{EState::CONTROLABLE, false, true, true}, {EState::STUN, false, true, true},
                        {EState::APPEAR, false, false, true},     {EState::CONTROLABLE, true, false, true},
                        {EState::DEAD, false, false, false},      {EState::END, false, false, false}};
  for (const Case& c : cases) {
    enemy->state = c.state;
    enemy->SetMuteki(c.muteki);
    EXPECT_EQ(enemy->IsDamagable(RowOf(1)), c.attack) << static_cast<int>(c.state) << c.muteki;
    EXPECT_EQ(enemy->IsDamagable(RowOf(4)), c.heal) << static_cast<int>(c.state) << c.muteki;
  }
}

TEST_F(EnemyObjectTest, AttackTakesHpAndStunGaugeAndAStunRestartsWhenTheGaugeEmptiesAgain) {
  EnemyObject* enemy = Controllable(1010);  // HP 1000, SP 100
  BulletObject* b = Bullet(1);
  enemy->Damage(b);
  EXPECT_EQ(enemy->HP, 900);
  EXPECT_EQ(enemy->SP, 70);
  EXPECT_TRUE(enemy->IsAlreadyHit(b->uniqueID));
  EXPECT_EQ(enemy->HitLogs().front().frame, 12);

  enemy->SetMuteki(true);
  enemy->Damage(Bullet(1));
  EXPECT_EQ(enemy->HP, 900) << "nothing while invincible";
  EXPECT_EQ(enemy->HitLogs().size(), 1u) << "not even the hit log";
  enemy->SetMuteki(false);

  enemy->Damage(Bullet(2));  // forcestun empties the gauge: stunned, the gauge refilled
  EXPECT_EQ(enemy->state, EState::STUN);
  EXPECT_EQ(enemy->SP, 100);
  w->RunFixedSteps(50);
  EXPECT_EQ(enemy->StunCount(), 50);
  enemy->Damage(Bullet(1));  // the row's stunRate 2 while stunned
  EXPECT_EQ(enemy->HP, 890 - 200);
  EXPECT_EQ(enemy->SP, 70);
  enemy->Damage(Bullet(2));  // emptied again in the stun: a new stun from step 0
  EXPECT_EQ(enemy->StunCount(), 0);
  EXPECT_EQ(enemy->SP, 100);

  enemy->HP = 50;
  enemy->Damage(Bullet(1));
  EXPECT_EQ(enemy->state, EState::DEAD);
  EXPECT_EQ(enemy->HP, 0);
  EXPECT_EQ(*w.registry->EnemyDeadCountList().Find(1010), 1);
}

TEST_F(EnemyObjectTest, WithoutAStunGaugeForcestunOnlyEmptiesIt) {
  EnemyObject* enemy = Controllable(1020);
  EXPECT_FALSE(enemy->isStunable);
  enemy->Damage(Bullet(2));
  enemy->Damage(Bullet(1));
  EXPECT_EQ(enemy->state, EState::CONTROLABLE);
  EXPECT_LE(enemy->SP, 0);
}

TEST_F(EnemyObjectTest, StunShakesFromZeroForExactly120StepsThenTheEnemyIsBack) {
  EnemyObject* enemy = Controllable(1010);
  enemy->Damage(Bullet(2));
  ASSERT_EQ(enemy->state, EState::STUN);
  w->RunFixedSteps(1);
  EXPECT_FLOAT_EQ(StunNodeX(*enemy), 0.0f) << "stun step 0";
  w->RunFixedSteps(1);
  EXPECT_NEAR(StunNodeX(*enemy),
              (2.0f - 1.0f / 60.0f) * 0.5f * std::sin(35.0f * 3.14159265f / 180.0f) * 30.0f, 1e-3);
  w->RunFixedSteps(118);
  EXPECT_EQ(enemy->state, EState::STUN) << "120 shaking steps";
  w->RunFixedSteps(1);
  EXPECT_EQ(enemy->state, EState::CONTROLABLE);
  EXPECT_FLOAT_EQ(StunNodeX(*enemy), 0.0f);
}

TEST_F(EnemyObjectTest, PoisonTicksEvery30StepsTakesAtLeastOneHpAndEndsAt900) {
  EnemyObject* enemy = Controllable(1030, 10);  // HP 100: 0.05 x 100 / 30 rounds to 0
  enemy->StartBadStatusPoison();
  w->RunFixedSteps(1);
  EXPECT_EQ(enemy->HP, 99) << "a tick on the step the poison began";
  w->RunFixedSteps(29);
  EXPECT_EQ(enemy->HP, 99);
  w->RunFixedSteps(1);
  EXPECT_EQ(enemy->HP, 98);
  w->RunFixedSteps(870);  // counts 31 .. 900
  EXPECT_EQ(enemy->HP, 100 - 31);
  EXPECT_FALSE(enemy->isPoison);

  enemy->HP = 1;
  enemy->StartBadStatusPoison();
  w->RunFixedSteps(1);
  EXPECT_EQ(enemy->state, EState::DEAD) << "a tick can kill";
  EXPECT_EQ(*w.registry->EnemyDeadCountList().Find(1030), 1);
}

TEST_F(EnemyObjectTest, OutsideTheControllableBattleNothingStepsButHitsApply) {
  EnemyObject* enemy = Controllable(1030, 10);
  enemy->StartBadStatusPoison();
  enemy->LogHit(77, 1);
  w.SetState(game::BattleState::STATE::STORY);
  w->RunFixedSteps(60);
  EXPECT_EQ(enemy->HP, 100);
  EXPECT_TRUE(enemy->IsAlreadyHit(77));
  enemy->Damage(Bullet(2));
  EXPECT_EQ(enemy->HP, 90);
  EXPECT_EQ(enemy->state, EState::STUN);
  EXPECT_EQ(enemy->StunCount(), 0);
}

TEST_F(EnemyObjectTest, AVitalBuffKeepsTheHpShare) {
  EnemyObject* enemy = Controllable(1010, 10);  // HP 100
  enemy->HP = 50;
  enemy->SetBuff(8);  // vital level + 5
  EXPECT_EQ(enemy->GetHPMax(), 150);
  EXPECT_EQ(enemy->HP, 75);
  EXPECT_EQ(EnemyObject::GetValueFromBeforeAfterRatio(50, 0, 150), 50) << "a maximum of 0 keeps the value";
}

TEST_F(EnemyObjectTest, DrainHealsTheAuthorAndBuffAndPoisonFollowTheRow) {
  EnemyObject* enemy = Controllable(1010);
  EnemyObject* author = Controllable(1010, 60);  // HPMax 600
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

TEST_F(EnemyObjectTest, RecoveriesFillTheGaugesUpToTheirMaxima) {
  EnemyObject* enemy = Controllable(1010);  // HP 1000, SP 100
  enemy->HP = 800;
  enemy->SP = 10;
  enemy->RecoverHP(Bullet(4));
  EXPECT_EQ(enemy->HP, 1000);  // 300 capped at the maximum
  enemy->RecoverSP(Bullet(5));
  EXPECT_EQ(enemy->SP, 60);  // 50 % of SPMax 100
  enemy->StartBadStatusPoison();
  enemy->StartBadStatusParalyze();
  enemy->SP = 0;
  auto numbers_tmpl = w->resources().LoadTemplate("Prefabs/DamageNumeric/DamageNumericFactory");
  ASSERT_NE(numbers_tmpl, nullptr);
  engine::SceneObject* numbers = w->Instantiate(*numbers_tmpl);
  enemy->RecoverALL(nullptr);
  std::vector<game::DamageNumericObject*> shown;
  numbers->GetComponentsInChildren(shown);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->Type(), game::DamageType::RECOVER);
  std::string digits;
  for (int i = 0; i < 5; ++i)
    if (auto* r = shown[0]->Digit(i); r->object().activeSelf()) digits += r->sprite.back();
  EXPECT_EQ(digits, "1000") << "the full maximum is shown even at full HP";
  EXPECT_EQ(enemy->HP, 1000);
  EXPECT_EQ(enemy->SP, 100);
  EXPECT_FALSE(enemy->isSPpinch);
  EXPECT_FALSE(enemy->isPoison);
  EXPECT_FALSE(enemy->isParalyze);
}

TEST_F(EnemyObjectTest, DeadCountsEachCallVanishCountsNoneAndEndRemovesTheEnemy) {
  EnemyObject* a = Controllable(1010);
  EnemyObject* b = Controllable(1020);
  a->Dead();
  EXPECT_EQ(*w.registry->EnemyDeadCountList().Find(1010), 1);
  EXPECT_EQ(a->state, EState::DEAD);
  b->Vanish();
  EXPECT_EQ(w.registry->EnemyDeadCountList().Find(1020), nullptr);
  EXPECT_EQ(w.registry->EnemyList().size(), 2u) << "dying and ended enemies stay until their END step";
  engine::Ref<EnemyObject> gone(b);
  w->RunFixedSteps(1);
  w->RunFrames(1);
  ASSERT_EQ(w.registry->EnemyList().size(), 1u);
  EXPECT_EQ(w.registry->EnemyList()[0].Get(), a);
  EXPECT_FALSE(gone) << "an ended enemy's object is destroyed, never reused";
  EXPECT_TRUE(a->IsEnemyOutOfCanvas() == false);
  a->x = 800;
  EXPECT_TRUE(a->IsEnemyOutOfCanvas());
}

}  // namespace
