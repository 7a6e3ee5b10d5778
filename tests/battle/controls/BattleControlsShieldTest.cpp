#include <gtest/gtest.h>

#include "engine/draw/ImageEffect.h"
#include "game/battle/controls/ShieldBreakController.h"
#include "tests/battle/controls/BattleControlsTestSupport.h"

namespace {

using namespace battle_controls_test;

// ---- Shield --------------------------------------------------------------------

TEST_F(BattleControlsTest, BreakEffectHoldsScaledTimeThenFadesOnTheWallClock) {
  StartBattle();
  auto* effect = scene()->shield_break_controller.Get();
  auto* glass = world->Find("Battle/UI/ShieldBreak/Broken")->GetComponent<engine::ImageEffect>();
  scene()->ShieldBreak();
  EXPECT_FLOAT_EQ(glass->Amount(), 0.5f);
  EXPECT_FLOAT_EQ(effect->InvertAmount(), 1.0f);
  world->RunFrames(14);
  EXPECT_EQ(scene()->State(), State::SHIELDBREAK);
  world->RunFrames(2);
  EXPECT_EQ(scene()->State(), State::CONTROLABLE);
  world->manual_clock()->Advance(375);
  world->RunFrames(2);
  EXPECT_NEAR(glass->Amount(), 0.25f, 1e-3);
  EXPECT_NEAR(effect->InvertAmount(), 0.5f, 1e-3);
  EXPECT_TRUE(effect->object().activeSelf());
  world->manual_clock()->Advance(376);
  world->RunFrames(3);
  EXPECT_EQ(effect->BrokenAmount(), 0.0f);
  EXPECT_FALSE(effect->IsActive());
  EXPECT_FALSE(effect->object().activeSelf());
}

TEST_F(BattleControlsTest, ZeroFadeSecondEndsTheFadeAtOnce) {
  StartBattle();
  auto* effect = scene()->shield_break_controller.Get();
  effect->fade_second = 0;
  scene()->ShieldBreak();
  ASSERT_TRUE(world->RunUntil([&] { return scene()->State() == State::CONTROLABLE; }, 60));
  world->RunFrames(2);
  EXPECT_FALSE(effect->IsActive());
  EXPECT_EQ(effect->BrokenAmount(), 0.0f);
}

// The button in the bottom band: holding it raises the shield (no slash
// starts there), releasing lowers it; it rises only in a running battle and
// not while the magic is Active.
TEST_F(BattleControlsTest, ShieldButtonRaisesAndLowersTheShield) {
  StartBattle();
  auto press_button = [&] { input().Press(0, {360, 110}); };
  press_button();
  world->RunFrames(2);
  EXPECT_EQ(shield()->state(), ShieldState::Active);
  EXPECT_NE(shield()->ShieldBullet(), nullptr);
  EXPECT_TRUE(battle_input()->isFree());
  EXPECT_FALSE(sword()->IsActive());
  input().Release(0);
  world->RunFrames(2);
  EXPECT_EQ(shield()->state(), ShieldState::Standby);
  EXPECT_EQ(shield()->ShieldBullet(), nullptr);

  scene()->OnButtonPause();
  shield()->OnActiveShield();
  EXPECT_EQ(shield()->state(), ShieldState::Standby);
  scene()->OnBackFromPause();

  player()->MagicController()->Begin();
  ASSERT_TRUE(player()->MagicController()->IsActive());
  shield()->OnActiveShield();
  EXPECT_EQ(shield()->state(), ShieldState::Standby);
}

TEST_F(BattleControlsTest, ShieldBreaksAlsoWhenItWasNotRaised) {
  StartBattle();
  scene()->ShieldBreak();
  EXPECT_EQ(shield()->state(), ShieldState::Break);
  EXPECT_EQ(shield()->RecoveryFrame(), 600);
}

}  // namespace
