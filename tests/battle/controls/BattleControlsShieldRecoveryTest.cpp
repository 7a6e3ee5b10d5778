#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "tests/battle/controls/BattleControlsTestSupport.h"
#include "tests/support/game/HoldWaves.h"

namespace {

using namespace battle_controls_test;

// ---- Shield --------------------------------------------------------------------

TEST_F(BattleControlsTest, ShieldBreaksRecoverToAShrinkingShareOfSPMax) {
  testing_support::HoldWaves(*world, 1001);  // no enemy hit changes the shield's gauge
  StartBattle();
  familiar()->SPMax = 200;
  familiar()->SP = 200;
  const std::vector<int> expected = {160, 100, 100};
  for (std::size_t n = 0; n < expected.size(); ++n) {
    scene()->ShieldBreak();
    EXPECT_EQ(scene()->State(), State::SHIELDBREAK);
    EXPECT_EQ(shield()->state(), ShieldState::Break);
    EXPECT_EQ(ShieldTimerText(), "10");
    ASSERT_TRUE(world->RunUntil([&] { return scene()->State() == State::CONTROLABLE; }, 60));
    // The Break step: the first fixed step back in CONTROLABLE.
    ASSERT_TRUE(world->RunUntil([&] { return shield()->state() == ShieldState::BrokenWait; }, 3));
    EXPECT_EQ(shield()->RecoveryMaxSP(), expected[n]) << n;
    world->RunFrames(1);
    EXPECT_EQ(ShieldTimerText(), "10");
    EXPECT_EQ(familiar()->SP, 0);
    world->RunFrames(1);
    EXPECT_EQ(ShieldTimerText(), "09");
    world->RunFrames(299);  // c reaches 300 of 600: half way
    EXPECT_EQ(familiar()->SP, expected[n] / 2);
    ASSERT_TRUE(world->RunUntil([&] { return shield()->state() == ShieldState::Standby; }, 400));
    EXPECT_EQ(familiar()->SP, expected[n]);
    world->manual_clock()->Advance(1000);  // the break effect fades out
    world->RunFrames(2);
  }
  shield()->RecoverContinue();
  EXPECT_EQ(shield()->RecoveryMaxSP(), 200);
}

// A shield whose recovery takes no time (charge_max 0) is ready again at the
// first waiting step, with its share of SPMax and no division by zero.
TEST_F(BattleControlsTest, ZeroRecoveryTimeRecoversAtTheFirstStep) {
  PatchMaster("MstBasicMagic", 3001, {{"charge_max", 0}});  // the new game's shield
  StartBattle();
  familiar()->SPMax = 200;
  familiar()->SP = 0;  // a break empties the shield
  scene()->ShieldBreak();
  ASSERT_TRUE(world->RunUntil([&] { return scene()->State() == State::CONTROLABLE; }, 60));
  ASSERT_TRUE(world->RunUntil([&] { return shield()->state() == ShieldState::BrokenWait; }, 3));
  EXPECT_EQ(shield()->RecoveryFrame(), 0);
  world->RunFrames(1);
  EXPECT_EQ(shield()->state(), ShieldState::Standby);
  EXPECT_EQ(familiar()->SP, 160);
}

TEST_F(BattleControlsTest, EmptyRecoveryTableRecoversAllOfSPMax) {
  StartBattle();
  shield()->shield_break_recovery_table.clear();
  familiar()->SPMax = 200;
  scene()->ShieldBreak();
  ASSERT_TRUE(world->RunUntil([&] { return shield()->state() == ShieldState::BrokenWait; }, 60));
  EXPECT_EQ(shield()->RecoveryMaxSP(), 200);
  shield()->ForceRecoveryShieldBreak();
  world->RunFrames(1);
  EXPECT_EQ(shield()->state(), ShieldState::Standby);
}

}  // namespace
