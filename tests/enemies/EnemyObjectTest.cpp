/*
 * Tests an enemy from spawning to death by calling it directly. The fixture's world spawns the
 * enemy, Controllable puts it past its entrance, and Bullet makes bullets that are handed straight
 * to Damage, with no collision pass in between. Damage works on HP, the SP stun gauge, the hit log
 * and the state together, so hits within a test build on one another and their order matters.
 */
#include <gtest/gtest.h>

#include "tests/enemies/EnemyObjectTestSupport.h"

using enemy_object_test::EnemyObjectTest;
using enemy_test::EnemyWorld;
using game::BulletObject;
using game::EnemyObject;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

TEST_F(EnemyObjectTest, InitPlacesTheEnemyAtTheRowsTileAndRegistersIt) {
  EnemyObject* e = w.Spawn(1010, EnemyWorld::Row(2, 3, 10, 20, 30));
  ASSERT_NE(e, nullptr);
  EXPECT_NE(e, w.source);
  EXPECT_TRUE(e->object().activeInHierarchy());
  EXPECT_EQ(e->state, EState::APPEAR);
  EXPECT_EQ(e->tileX, 2);
  EXPECT_EQ(e->nextTileY, 3);
  // A tile is 50 units, so tile (2, 3) lies at (100, 150). The height of 10 is the master row's
  // defHigh, and the damage point is GetPosition raised by it: 175 + 10 = 185.
  EXPECT_EQ(e->GetGlobalPosition(), (engine::Vec3{100, 150, 0}));
  EXPECT_EQ(e->GetHighPosition(), (engine::Vec3{0, 10, 0}));
  EXPECT_EQ(e->GetPosition(), (engine::Vec3{100, 175, 0}));
  EXPECT_EQ(e->GetDamagePosition(), (engine::Vec3{100, 185, 0}));
  // The sum of the row's three levels, 10 + 20 + 30.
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
  // Gives the END state a step and a frame to take effect: an enemy that vanishes this way must
  // not be counted as a kill.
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
  // The entrance and invincibility stop attacks but still let healing through, while DEAD and END
  // refuse both.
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
  // 890 is 900 less the 10 of the forcestun hit. The stun rate doubles the 100 damage to 200 but
  // leaves the gauge loss at 30, so SP goes from 100 to 70.
  EXPECT_EQ(enemy->HP, 890 - 200);
  EXPECT_EQ(enemy->SP, 70);
  enemy->Damage(Bullet(2));  // emptied again in the stun: a new stun from step 0
  EXPECT_EQ(enemy->StunCount(), 0);
  EXPECT_EQ(enemy->SP, 100);

  // The enemy is still stunned, so the next hit is worth 200 against 50 HP; HP must stop at 0
  // rather than go negative.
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
  // A further hit on the already empty gauge must not start a stun either.
  enemy->Damage(Bullet(1));
  EXPECT_EQ(enemy->state, EState::CONTROLABLE);
  EXPECT_LE(enemy->SP, 0);
}

}  // namespace
