#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "game/battle/bullets/CommonBullet.h"
#include "tests/battle/bullets/BulletManagerTestSupport.h"

using battle_test::AttackRow;
using battle_test::BattleWorld;
using battle_test::TestFighter;
using bullet_manager_test::BulletManagerTest;
using bullet_manager_test::FixedAttack;
using game::BulletObject;
using game::CommonBullet;
using game::EnemyObject;
using State = game::BulletObject::BulletObjectState;
using nlohmann::json;

namespace {

TEST_F(BulletManagerTest, PierceOneOverThreeOverlappingEnemiesHitsAllThenEnds) {
  EnemyObject* enemies[] = {AddEnemy(0, 0), AddEnemy(5, 0), AddEnemy(-5, 0)};
  BulletObject* b = Create(10, 0, 0);
  const auto id = b->uniqueID;
  w->RunFixedSteps(1);  // APPEAR -> CONTROLABLE: no hit yet
  EXPECT_EQ(enemies[0]->HP, 1000);
  w->RunFixedSteps(1);
  for (EnemyObject* e : enemies) {
    EXPECT_EQ(e->HP, 900);
    EXPECT_TRUE(e->IsAlreadyHit(id));
  }
  EXPECT_EQ(b->state, State::NONE);  // ended in the pass, returned by its own step
  EXPECT_TRUE(w.manager->BulletList().empty());
  EXPECT_EQ(w.factory->RecycleCount(), 1u);
}

TEST_F(BulletManagerTest, RadiusZeroNeverHits) {
  EnemyObject* e = AddEnemy(0, 0);
  Create(11, 0, 0);
  w->RunFixedSteps(20);
  EXPECT_EQ(e->HP, 1000);
}

TEST_F(BulletManagerTest, HitsOnlyWithinTheActiveFrames) {
  struct Case {
    int active_frame;
    int hits;  // over 30 steps against a target that never blocks a repeat
  };
  // The first pass that sees the bullet live has _FrameCnt 0, so activeFrame
  // 10 hits 11 times, 0 once and a negative value never.
  for (Case c : {Case{10, 11}, Case{0, 1}, Case{-1, 0}}) {
    SCOPED_TRACE(c.active_frame);
    w.SetTable("MstAttack",
               json::array({FixedAttack(13, {{"residualFrame", 5000}, {"activeFrame", c.active_frame}})}));
    auto* target = w.Add<TestFighter>("target");
    target->collision_objects.emplace_back(w->CreateObject("marker", &target->object()));
    target->collision_radius.push_back(10);
    w.enemies = {target};
    BulletObject* b = Create(13, 0, 0);
    w->RunFixedSteps(30);
    EXPECT_EQ(target->hits, c.hits);
    b->Dispose();
    w->RunFixedSteps(1);
  }
}

TEST_F(BulletManagerTest, ArrowRecoveryTouchingAnEnemyPiercesWithoutEffect) {
  EnemyObject* e = AddEnemy(0, 0);
  e->HP = 500;
  BulletObject* b = Create(16, 0, 0);
  const auto id = b->uniqueID;
  w->RunFixedSteps(2);
  EXPECT_EQ(e->HP, 500);
  EXPECT_FALSE(e->IsAlreadyHit(id));  // nothing logged it
  EXPECT_EQ(b->pierceCount, 1);
  EXPECT_EQ(b->state, State::NONE);  // pierce 1 reached: ended and returned
}

TEST_F(BulletManagerTest, ReusedBulletStartsLikeAFreshClone) {
  AddEnemy(0, 0);
  BulletObject* b = Create(12, 0, 0);
  w->RunFixedSteps(2);
  EXPECT_EQ(b->pierceCount, 1);
  EXPECT_FLOAT_EQ(b->damage_ratio, 0.75f);
  const auto first_id = b->uniqueID;
  b->Dispose();
  w->RunFixedSteps(1);
  ASSERT_EQ(b->state, State::NONE);
  EXPECT_FALSE(b->object().activeSelf());

  BulletObject* again = Create(12, 30, 40);
  EXPECT_EQ(again, b);
  EXPECT_TRUE(again->object().activeSelf());
  EXPECT_EQ(again->state, State::APPEAR);
  EXPECT_EQ(again->pierceCount, 0);
  EXPECT_FLOAT_EQ(again->damage_ratio, 1.0f);
  EXPECT_NE(again->uniqueID, first_id);
  EXPECT_FLOAT_EQ(again->x, 30);
  EXPECT_EQ(w.factory->RecycleCount(), 0u);
}

TEST_F(BulletManagerTest, BulletLeavingTheFieldEnds) {
  struct Case {
    float start_x;
    int steps_to_end;  // fixed steps until the bullet is END
  };
  // From 999.9 it passes 1000 on its first moving step and ends on the next;
  // from 1000 it ends on its first moving step.
  for (Case c : {Case{999.9f, 3}, Case{1000.0f, 2}}) {
    SCOPED_TRACE(c.start_x);
    auto* b = static_cast<CommonBullet*>(Create(13, c.start_x, 0));
    b->SetFirstSpeed(1.0f);
    w->RunFixedSteps(c.steps_to_end - 1);
    EXPECT_NE(b->state, State::END);
    w->RunFixedSteps(1);
    EXPECT_EQ(b->state, State::END);
    w->RunFixedSteps(1);
    EXPECT_EQ(b->state, State::NONE);
  }
}

TEST_F(BulletManagerTest, SharedForcedIdBlocksTheSecondSwordBulletUntilTheIntervalEnds) {
  EnemyObject* e = AddEnemy(0, 0);
  Create(13, 0, 0, -7);
  Create(13, 0, 0, -7);
  w->RunFixedSteps(2);
  EXPECT_EQ(e->HP, 900);  // one hit for both bullets
  w->RunFixedSteps(29);
  EXPECT_EQ(e->HP, 900);
  w->RunFixedSteps(1);  // 30 steps after the hit the log has let the id go
  EXPECT_EQ(e->HP, 800);
}

TEST_F(BulletManagerTest, HealWithoutTargetSelfNeverHealsItsAuthor) {
  for (bool target_self : {false, true}) {
    json row = FixedAttack(
        14,
        {{"attacktype", 2}, {"targetTsukaima", true}, {"targetEnemy", false}, {"targetSelf", target_self}});
    w.SetTable("MstAttack", json::array({row}));
    auto* familiar = w.Add<TestFighter>("familiar");
    familiar->x = target_self ? 500.0f : 0.0f;  // out of reach of the other case's bullet
    w.familiars = {familiar};
    w.factory->Create(14, familiar->x, 0, 0, familiar, nullptr, 0);
    w->RunFixedSteps(2);
    EXPECT_EQ(familiar->heals, target_self ? 1 : 0) << target_self;
  }
}

TEST_F(BulletManagerTest, RequestsQueuedInTheStepAreCreatedInTheSameStep) {
  auto* familiar = w.Add<TestFighter>("familiar");
  w.familiars = {familiar};
  BulletObject* from_pass = nullptr;
  familiar->on_damage = [&](BulletObject*) {
    w.manager->CreateForBullet(13, 0, 0, 0, nullptr, nullptr, 0, [&](BulletObject* b) { from_pass = b; });
  };
  BulletObject* first = nullptr;
  BulletObject* chained = nullptr;
  w.manager->CreateForBullet(15, 0, 0, 0, nullptr, nullptr, 0, [&](BulletObject* b) {
    first = b;
    w.manager->CreateForBullet(13, 0, 0, 0, nullptr, nullptr, 0, [&](BulletObject* c) { chained = c; });
  });
  bool missing_called = false;
  w.manager->CreateForBullet(999, 0, 0, 0, nullptr, nullptr, 0,
                             [&](BulletObject* b) { missing_called = b == nullptr; });
  w->RunFixedSteps(1);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(chained, nullptr);
  EXPECT_TRUE(missing_called);  // no template: the callback gets none
  EXPECT_EQ(w.manager->RequestCount(), 0u);
  w->RunFixedSteps(1);  // the first bullet becomes live
  w->RunFixedSteps(1);  // ... hits the familiar, whose damage queues a bullet
  EXPECT_EQ(familiar->hits, 1);
  EXPECT_NE(from_pass, nullptr);
}

TEST_F(BulletManagerTest, FrozenBulletStillHitsOutsideControlable) {
  EnemyObject* e = AddEnemy(0, 0);
  BulletObject* b = Create(13, 0, 0);
  w->RunFixedSteps(1);
  w.SetState(game::BattleState::STATE::CUTIN);
  w->RunFixedSteps(5);
  EXPECT_EQ(e->HP, 900);  // hit once: the hit log does not count down meanwhile
  EXPECT_EQ(b->FrameCnt(), 0);
}

}  // namespace
