#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/bosses/BossKit.h"
#include "game/bosses/CommonEnemyWeaponOneStop.h"
#include "game/enemies/BattleEnemyManager.h"
#include "tests/bosses/BossTestSupport.h"

using game::CommonEnemyWeaponOneStop;
using WState = game::CommonEnemy::State;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

using boss_test::kCrownArea;
constexpr int kSword = 100123;
constexpr int kTrail = 161001;

// A flying sword of the crown boss's area, set up as its parent's callback
// sets it up, before its first step.
class WeaponTest : public ::testing::Test {
 protected:
  CommonEnemyWeaponOneStop* Weapon(float x, float y, float degree, float speed, int stop) {
    auto* w =
        t.Spawn<CommonEnemyWeaponOneStop>(kSword, game::boss_kit::kSummonTile, game::boss_kit::kSummonTile);
    if (w == nullptr) return nullptr;
    w->SetPosition(x, y);
    w->SetDegree(degree);
    w->SetFirstSpeed(speed);
    w->SetStopFrame(stop);
    return w;
  }
  // Through its scale-in: the next step is its first braking step.
  CommonEnemyWeaponOneStop* Flying(float x, float y, float degree, float speed, int stop) {
    CommonEnemyWeaponOneStop* w = Weapon(x, y, degree, speed, stop);
    if (w == nullptr) return nullptr;
    if (t.StepUntil([w] { return w->GetState() == WState::MOVE; }, 60) == -1) return nullptr;
    return w;
  }
  int Kills(int id) {
    int n = 0;
    for (const auto& [kid, count] : game::BattleEnemyManager::Instance(*t.b.world)->EnemyDeadCountList())
      n += kid == id ? count : 0;
    return n;
  }
  boss_test::BossBattle t{kCrownArea};
};

// From 2.5 at x 0.97 a step it brakes until its speed is at or below 0.5;
// a first speed at or below that stops after one braking step. It stands its
// stop time from there, then dashes from 0.5 at x 1.05 a step up to 8.
TEST_F(WeaponTest, BrakesStandsThenDashesUpToItsCap) {
  ASSERT_TRUE(t.Ready());
  struct Case {
    float first_speed;
    int braking_steps;
  };
  for (const Case c : {Case{2.5f, 53}, Case{0.5f, 1}, Case{0.3f, 1}}) {
    SCOPED_TRACE(c.first_speed);
    CommonEnemyWeaponOneStop* w = Flying(0, 0, 0, c.first_speed, 40);
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->x, 0.0f);
    const int braking = t.StepUntil([w] { return w->ActionPhase() == 1; }, 200);
    EXPECT_EQ(braking, c.braking_steps);
    EXPECT_EQ(w->Speed(), 0.0f);
    const float stood_x = w->x;
    const int standing = t.StepUntil([w] { return w->ActionPhase() == 2; }, 200);
    EXPECT_EQ(standing, 41) << "stop time 40 counted from the end of the braking";
    EXPECT_EQ(w->x, stood_x);
    EXPECT_FLOAT_EQ(w->Speed(), 0.5f);
    t.Step();
    const auto trail = t.Queued(kTrail);
    ASSERT_EQ(trail.size(), 1u);
    EXPECT_FLOAT_EQ(trail[0].x, stood_x) << "the first trail bullet lies where it stood";
    EXPECT_EQ(trail[0].forceUniqueID, w->uniqueID);
    EXPECT_NE(w->uniqueID, 0);
    EXPECT_FLOAT_EQ(w->Speed(), 0.5f * 1.05f);
    float expected = 0.5f * 1.05f;
    for (int i = 0; i < 80 && w->state == EState::CONTROLABLE; ++i) {
      t.Step();
      expected = std::fmin(expected * 1.05f, 8.0f);
      if (w->state == EState::CONTROLABLE) EXPECT_NEAR(w->Speed(), expected, 1e-4f);
    }
    EXPECT_FLOAT_EQ(w->Speed(), 8.0f);
    w->Vanish();
    t.Step(2);
  }
}

// Outside ±1000 on either axis the dash ends: no kill, no trail bullet that
// step. Killed during its scale-in it stays dead with one kill.
TEST_F(WeaponTest, LeavesTheFieldWithoutAKillAndAKillDuringItsGrowthHolds) {
  ASSERT_TRUE(t.Ready());
  struct Case {
    float x, y, degree;
  };
  for (const Case c : {Case{990, 0, 0}, Case{0, -990, 270}, Case{-990, 0, 180}}) {
    SCOPED_TRACE(c.degree);
    const int kills = Kills(kSword);
    CommonEnemyWeaponOneStop* w = Flying(c.x, c.y, c.degree, 0.4f, 0);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(t.StepUntil([w] { return w->ActionPhase() == 2; }, 10), -1);
    int trails = 0;
    const int steps = t.StepUntil(
        [&] {
          trails += static_cast<int>(t.Queued(kTrail).size());
          return w->state == EState::END;
        },
        400);
    ASSERT_NE(steps, -1);
    EXPECT_EQ(t.Queued(kTrail).size(), 0u) << "the step that ends lays nothing";
    EXPECT_EQ(trails, steps - 1);
    EXPECT_EQ(Kills(kSword), kills);
    t.Step(2);
  }
  const int kills = Kills(kSword);
  CommonEnemyWeaponOneStop* w = Weapon(0, 0, 90, 2.5f, 10);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(t.StepUntil([w] { return w->GetState() == WState::APPEAR; }, 5), -1);
  w->HP = 1;
  game::boss_kit::DestroyChild(*t.b.world, {kSword});
  t.Step(60);
  EXPECT_EQ(Kills(kSword), kills + 1);
  EXPECT_NE(w->state, EState::CONTROLABLE) << "it does not come back";
}

}  // namespace
