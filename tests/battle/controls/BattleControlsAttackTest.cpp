#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "tests/battle/controls/BattleControlsTestSupport.h"

namespace {

using namespace battle_controls_test;

// ---- Sword ---------------------------------------------------------------------

TEST_F(BattleControlsTest, SwordMovesMakeParticlesBulletsAndFeedTheTimeGauge) {
  StartBattle();
  struct Case {
    float from_x, from_y, to_x, to_y;
    int particles;
    std::vector<engine::Vec3> bullets;
    int gauge_change;  // over the move's frame and the next
  };
  const std::vector<Case> cases = {
      {0, 100, 19, 100, 7, {}, 2},
      {0, 100, 20, 100, 7, {{0, 100, 0}}, 1 - 12},
      // Opposite position vectors: no arc, the straight line.
      {-20, 0, 20, 0, 14, {{-20, 0, 0}, {0, 0, 0}}, 1 - 12},
  };
  for (const Case& c : cases) {
    Press(c.from_x, c.from_y);
    world->RunFrames(20);
    ASSERT_TRUE(sword()->IsActive());
    const int gauge = arrows()->FrameCnt();
    const int particles = sword()->EffectCount();
    Move(c.to_x, c.to_y);
    world->RunFrames(1);
    EXPECT_EQ(sword()->EffectCount() - particles, c.particles) << c.to_x;
    const auto made = Bullets(1000);
    ASSERT_EQ(made.size(), c.bullets.size()) << c.to_x;
    for (std::size_t i = 0; i < made.size(); ++i) {
      EXPECT_NEAR(made[i]->x, c.bullets[i].x, 1e-3) << c.to_x << " " << i;
      EXPECT_NEAR(made[i]->y, c.bullets[i].y, 1e-3) << c.to_x << " " << i;
    }
    world->RunFrames(1);
    EXPECT_EQ(arrows()->FrameCnt() - gauge, c.gauge_change) << c.to_x;
    input().Release(0);
    world->RunFrames(40);
    EXPECT_FALSE(sword()->IsActive());
  }
}

TEST_F(BattleControlsTest, SwordEndsWhenTheBattleLeavesControlable) {
  StartBattle();
  Press(0, 0);
  world->RunFrames(3);
  ASSERT_TRUE(sword()->IsActive());
  scene()->OnButtonPause();
  world->RunFrames(1);
  EXPECT_FALSE(sword()->IsActive());
  EXPECT_EQ(arrows()->FrameCnt(), 0);
}

// ---- Arrows --------------------------------------------------------------------

TEST_F(BattleControlsTest, ArrowChargeRaisesTheLevel) {
  PatchMaster("MstBasicMagic", 2001, {{"charge_max", 10}});
  StartBattle();
  arrows()->ChargeAttack(25);
  EXPECT_EQ(arrows()->ArrowLv(), 3);
  EXPECT_EQ(arrows()->ChargeInLv(), 5);
  EXPECT_FLOAT_EQ(arrows()->GaugeValue(), 0.5f);
  EXPECT_EQ(arrows()->LevelUpBursts(), 1);
  arrows()->ChargeAttack(999999);
  EXPECT_EQ(arrows()->ArrowLv(), 4);
  EXPECT_EQ(arrows()->Charge(), 30);
  EXPECT_EQ(arrows()->GaugeValue(), 0.0f);
  arrows()->ChargeAttack(5);  // at the top level nothing changes
  EXPECT_EQ(arrows()->ChargeInLv(), 0);
  EXPECT_EQ(arrows()->LevelUpBursts(), 2);
}

// A finger held still fills the time gauge one step per fixed step; the aim
// begins on exactly the step that reaches the charge time.
TEST_F(BattleControlsTest, HeldStillTheArrowChargeCompletesOnTheStepOfItsChargeTime) {
  StartBattle();
  const int charge_time = arrows()->ChargeTime();
  ASSERT_GT(charge_time, 2);
  Press(0, 100);
  ASSERT_TRUE(world->RunUntil([&] { return arrows()->FrameCnt() == 1; }, 60));
  int steps = 1;  // steps that fed the gauge
  while (!arrows()->IsActive() && steps < charge_time + 5) {
    EXPECT_EQ(arrows()->FrameCnt(), steps) << "one step of gauge per still step";
    world->RunFixedSteps(1);
    ++steps;
  }
  EXPECT_TRUE(arrows()->IsActive());
  EXPECT_EQ(steps, charge_time) << "the aim begins on the step the gauge reaches " << charge_time;
  EXPECT_EQ(arrows()->FrameCnt(), 0) << "the gauge resets as the aim begins";
  input().Release(0);
  world->RunFrames(2);
}

TEST_F(BattleControlsTest, AimRotationTurnsOnEveryControlableStep) {
  StartBattle();
  const float before = arrows()->AimRotate();
  world->RunFixedSteps(10);
  EXPECT_NEAR(arrows()->AimRotate() - before, 15.0f, 1e-3);
  arrows()->arrow_aim_rotate_frame = 0;  // a turn of no steps: the rotation stays
  world->RunFixedSteps(10);
  EXPECT_NEAR(arrows()->AimRotate() - before, 15.0f, 1e-3);
}

}  // namespace
