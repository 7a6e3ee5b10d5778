#include <gtest/gtest.h>

#include "game/battle/pickups/BattleExpOrbManager.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/CommonEnemyDynamouse.h"
#include "tests/enemies/EnemyReactionTestSupport.h"

using game::CommonEnemyDynamouse;
using Fire = game::CommonEnemyDynamouse::FireState;

namespace {

constexpr int kMouse = 4020;

class CommonEnemyDynamouseTest : public ::testing::Test {
 protected:
  CommonEnemyDynamouse* Mouse() {
    if (!b.Ready()) return nullptr;
    b.FamiliarAt(2, -3);
    auto* e = b.Spawn<CommonEnemyDynamouse>(kMouse, 2, 4, 15);
    if (e == nullptr || !kind_test::UntilControlable(b, e)) return nullptr;
    e->HP = 1000000;
    return e;
  }
  // Hits it with a bullet of the familiar's attack through the hit pass.
  void Hit(CommonEnemyDynamouse* e, int attack_id) {
    const int hp = e->HP;
    kind_test::Shoot(b, e, attack_id);
    EXPECT_TRUE(b.world->RunUntil([&] { return e->HP < hp; }, 5)) << "attack " << attack_id;
  }
  int Kills() {
    const auto& kills = game::BattleEnemyManager::Instance(*b.world)->EnemyDeadCountList();
    int n = 0;
    for (const auto& [id, count] : kills) n += id == kMouse ? count : 0;
    return n;
  }
  kind_test::AreaBattle b{10501};
};

// Only a fire-element hit lights the fuse: then it hunts the familiar, with sound 1117.
TEST_F(CommonEnemyDynamouseTest, OnlyAFireHitLightsTheFuse) {
  struct Case {
    int attack;
    Fire state;
  };
  for (const Case& c :
       {Case{kind_test::kSwordAttack, Fire::None}, Case{kind_test::kBlazeAttack, Fire::Fire}}) {
    SCOPED_TRACE("attack " + std::to_string(c.attack));
    CommonEnemyDynamouse* e = Mouse();
    ASSERT_NE(e, nullptr);
    const float speed = e->GetSpeed();
    Hit(e, c.attack);
    EXPECT_EQ(e->GetFireState(), c.state);
    const bool lit = c.state == Fire::Fire;
    EXPECT_EQ(kind_test::Sounded(b, CommonEnemyDynamouse::kSoundFuse), lit);
    if (lit) {
      EXPECT_TRUE(e->Found());
      EXPECT_EQ(e->Target(), b.familiar);
      EXPECT_FLOAT_EQ(e->GetSpeed(), speed * 3.0f);
    }
    e->Vanish();
    b.world->RunFixedSteps(2);
  }
}

// Lit, it walks 180 steps, stands 60, blasts (attack 104021 at its feet,
// sound 1118) and dies once: one kill, one drop, and its gauge goes back
// once, so two later enemies get two gauges. It never lunges while lit.
TEST_F(CommonEnemyDynamouseTest, LitItRunsStandsAndBlowsItselfUpOnce) {
  CommonEnemyDynamouse* e = Mouse();
  ASSERT_NE(e, nullptr);
  Hit(e, kind_test::kBlazeAttack);
  ASSERT_EQ(e->GetFireState(), Fire::Fire);
  auto move_steps_until = [&](Fire to) {
    int steps = 0;
    for (int i = 0; i < 1000 && e->GetFireState() != to; ++i) {
      const auto s = e->GetState();
      b.world->RunFixedSteps(1);
      EXPECT_NE(e->GetState(), game::CommonEnemy::State::ATTACK) << "a lit mouse never lunges";
      if (s == game::CommonEnemy::State::MOVE || s == game::CommonEnemy::State::MOVE_START) ++steps;
    }
    return steps;
  };
  // The count was at 1 or more when the hit's step had moved it on.
  const int lit_count = e->FireCnt();
  EXPECT_EQ(move_steps_until(Fire::Stop), 181 - lit_count);
  EXPECT_FLOAT_EQ(e->GetSpeed(), 0.0f);
  const int tx = e->tileX, ty = e->tileY;
  b.NewBullets(CommonEnemyDynamouse::kAttackBlast);
  EXPECT_FALSE(kind_test::Sounded(b, CommonEnemyDynamouse::kSoundBlast));
  EXPECT_EQ(move_steps_until(Fire::Bomb), 61);
  const float bx = e->x, by = e->y;
  EXPECT_EQ(e->state, game::EnemyObject::EnemyObjectState::DEAD);
  EXPECT_TRUE(kind_test::Sounded(b, CommonEnemyDynamouse::kSoundBlast));
  EXPECT_EQ(e->tileX, tx);
  EXPECT_EQ(e->tileY, ty);
  EXPECT_EQ(Kills(), 1);
  EXPECT_EQ(e->HPGauge(), nullptr);
  const std::size_t orbs = game::BattleExpOrbManager::Instance(*b.world)->ActiveObjects().size();
  EXPECT_GT(orbs, 0u);
  b.world->RunFixedSteps(1);
  const auto blast = b.NewBullets(CommonEnemyDynamouse::kAttackBlast);
  ASSERT_EQ(blast.size(), 1u);
  EXPECT_FLOAT_EQ(blast[0]->x, bx);
  EXPECT_FLOAT_EQ(blast[0]->y, by);
  b.world->RunFixedSteps(120);
  EXPECT_EQ(Kills(), 1);

  auto* first = b.Spawn<CommonEnemyDynamouse>(kMouse, -2, 4, 15);
  auto* second = b.Spawn<CommonEnemyDynamouse>(kMouse, 0, 5, 15);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first->HPGauge(), nullptr);
  EXPECT_NE(first->HPGauge(), second->HPGauge());
}

}  // namespace
