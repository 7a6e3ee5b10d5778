#include <gtest/gtest.h>

#include <vector>

#include "game/battle/effects/DamageNumericFactory.h"
#include "game/battle/effects/DamageNumericObject.h"
#include "game/data/BattleState.h"
#include "tests/enemies/EnemyObjectTestSupport.h"

using enemy_object_test::EnemyObjectTest;
using enemy_test::EnemyWorld;
using game::BulletObject;
using game::EnemyObject;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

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
