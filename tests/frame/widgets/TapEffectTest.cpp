#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/input/Input.h"
#include "game/frame/widgets/TapEffect.h"
#include "tests/support/TestWorld.h"

namespace {

// The touch effect of the initial scene, over the title, driven by the
// engine's input: one tap particle on the press, one hold particle on every
// held frame where the finger is, and both ageing on real time.
class TapEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world->LoadSceneAsync("Scene_Initialize");
    ASSERT_TRUE(world->RunUntil([&] { return world->CurrentSceneName() == "Scene_Title"; }, 60));
    effect = world->Find("AppBase/TapEffect")->GetComponent<game::TapEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->tap_effects.size(), 1u);
    ASSERT_EQ(effect->hold_effects.size(), 1u);
    tap = effect->tap_effects[0].Get();
    hold = effect->hold_effects[0].Get();
    ASSERT_NE(tap, nullptr);
    ASSERT_NE(hold, nullptr);
  }
  engine::Input& input() { return engine::Input::Of(*world); }

  testing_support::GameWorld world;
  game::TapEffect* effect = nullptr;
  engine::ParticleSystem* tap = nullptr;
  engine::ParticleSystem* hold = nullptr;
};

TEST_F(TapEffectTest, PressEmitsOneTapAndOneHoldParticleAndTheHoldFollowsTheFinger) {
  EXPECT_EQ(tap->ParticleCount(), 0);
  EXPECT_EQ(hold->ParticleCount(), 0);
  input().Press(0, {100, 200});
  world->RunFrames(1);
  EXPECT_EQ(tap->ParticleCount(), 1);
  EXPECT_EQ(hold->ParticleCount(), 1) << "the press frame is a held frame";
  const engine::Vec3 at_press = effect->ScreenToWorld({100, 200});
  EXPECT_NEAR(tap->Position().x, at_press.x, 1e-3);
  EXPECT_NEAR(tap->Position().y, at_press.y, 1e-3);
  for (int i = 1; i < 10; ++i) {
    input().Move(0, {100.0f + 10.0f * static_cast<float>(i), 200});
    world->RunFrames(1);
  }
  EXPECT_EQ(hold->ParticleCount(), 10) << "one on each of 10 held frames";
  EXPECT_EQ(tap->ParticleCount(), 1) << "one tap, one tap particle";
  const engine::Vec3 finger = effect->ScreenToWorld({190, 200});
  EXPECT_NEAR(hold->Position().x, finger.x, 1e-3) << "the hold effect is where the finger is";
  EXPECT_NEAR(tap->Position().x, at_press.x, 1e-3) << "the tap effect stays where the touch began";
  input().Release(0);
  world->RunFrames(1);
  const int after_release = hold->ParticleCount();
  world->RunFrames(1);
  EXPECT_LE(hold->ParticleCount(), after_release) << "no particle once the finger is up";
  EXPECT_EQ(effect->TapCount(), 1);
}

TEST_F(TapEffectTest, ParticlesKeepAgeingWhileTheGameIsPaused) {
  world->SetTimeScale(0);
  input().Press(0, {320, 480});
  world->RunFrames(1);
  input().Release(0);
  EXPECT_EQ(tap->ParticleCount(), 1);
  EXPECT_EQ(hold->ParticleCount(), 1);
  EXPECT_TRUE(tap->unscaled_time);
  EXPECT_TRUE(hold->unscaled_time);
  // Both live well under a second, on real time.
  world->RunFrames(60);
  EXPECT_EQ(tap->ParticleCount(), 0) << "gone under the pause";
  EXPECT_EQ(hold->ParticleCount(), 0);
  // And the next touch under the pause shows again.
  input().Press(0, {320, 480});
  world->RunFrames(1);
  EXPECT_EQ(tap->ParticleCount(), 1);
  EXPECT_EQ(effect->TapCount(), 2);
  world->SetTimeScale(1);
}

}  // namespace
