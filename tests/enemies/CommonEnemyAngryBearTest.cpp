/*
 * Spawns an angry bear in a running battle and checks how stuns switch its temper, and with it its
 * speed, its dust and its walking clips. The tests share one order: spawn, wait until the bear is
 * controllable, then stun it by a hit. Where speed, dust or clips are read for the new temper, the
 * stun is first waited out.
 */
#include <gtest/gtest.h>

#include "engine/draw/ParticleSystem.h"
#include "game/enemies/CommonEnemyAngryBear.h"
#include "tests/enemies/EnemyReactionTestSupport.h"

using game::CommonEnemyAngryBear;

namespace {

constexpr int kAngryBear = 4010;

// The angry bear of area 10102's timed row, made from its pooled template.
// Each stun is a real sword hit on its last stun point.
TEST(CommonEnemyAngryBear, StunsFlipItsTemperAndItsDustFollowsWhetherItCanMove) {
  kind_test::AreaBattle b(10102);
  ASSERT_TRUE(b.Ready());
  b.FamiliarAt(-4, -5);
  auto* bear = b.Spawn<CommonEnemyAngryBear>(kAngryBear, -2, 4, 2);
  ASSERT_NE(bear, nullptr);
  ASSERT_TRUE(kind_test::UntilControlable(b, bear));
  engine::ParticleSystem* dust = bear->run_effect.Get();
  ASSERT_NE(dust, nullptr);
  // Taken before the first stun as the base for both later speed checks: twice this value while
  // angry, exactly this value once calm again.
  const float calm_speed = bear->GetSpeed();
  ASSERT_GT(calm_speed, 0.0f);
  EXPECT_FALSE(dust->emission);

  kind_test::StunByHit(b, bear);
  EXPECT_TRUE(bear->IsAngry());
  b.world->RunFrames(1);
  EXPECT_FALSE(dust->emission) << "no dust while stunned";
  kind_test::UntilStunEnds(b, bear);
  b.world->RunFrames(1);
  EXPECT_TRUE(dust->emission);
  EXPECT_FLOAT_EQ(bear->GetSpeed(), calm_speed * 2.0f);

  bear->StartBadStatusParalyze();
  b.world->RunFrames(1);
  EXPECT_FALSE(dust->emission) << "no dust while paralysed";
  bear->EndBadStatusParalyze();
  b.world->RunFrames(1);
  EXPECT_TRUE(dust->emission);

  kind_test::StunByHit(b, bear);
  kind_test::UntilStunEnds(b, bear);
  b.world->RunFrames(1);
  EXPECT_FALSE(bear->IsAngry()) << "the second stun calms it";
  EXPECT_FALSE(dust->emission);
  EXPECT_FLOAT_EQ(bear->GetSpeed(), calm_speed);
}

// Angry, its walk plays its own clip of the direction (UP 2, DOWN 3, LEFT 0, RIGHT 1).
TEST(CommonEnemyAngryBear, AngryItWalksWithTheAngryClipOfItsDirection) {
  kind_test::AreaBattle b(10102);
  ASSERT_TRUE(b.Ready());
  b.FamiliarAt(-4, -5);
  auto* bear = b.Spawn<CommonEnemyAngryBear>(kAngryBear, -2, 4, 2);
  ASSERT_NE(bear, nullptr);
  ASSERT_TRUE(kind_test::UntilControlable(b, bear));
  kind_test::StunByHit(b, bear);
  kind_test::UntilStunEnds(b, bear);
  int checked = 0;
  for (int i = 0; i < 400 && checked < 3; ++i) {
    b.world->RunFixedSteps(1);
    if (bear->GetState() != game::CommonEnemy::State::MOVE) continue;
    // The last branch yields 1 for RIGHT but also for NONE, so the NONE check below must come
    // before the comparison.
    const int want = bear->Dir() == game::EnemyDirection::UP     ? 2
                     : bear->Dir() == game::EnemyDirection::DOWN ? 3
                     : bear->Dir() == game::EnemyDirection::LEFT ? 0
                                                                 : 1;
    if (bear->Dir() == game::EnemyDirection::NONE) continue;
    EXPECT_EQ(kind_test::OtherClip(bear), want);
    ++checked;
  }
  // Steps outside MOVE or without a direction are skipped, so a bear that hardly walked would
  // otherwise pass with nothing compared.
  EXPECT_EQ(checked, 3);
}

// A template without its run effect warns once and the bear still turns angry.
TEST(CommonEnemyAngryBear, AMissingRunEffectWarnsOnce) {
  kind_test::AreaBattle b(10102);
  ASSERT_TRUE(b.Ready());
  auto* bear = b.Spawn<CommonEnemyAngryBear>(kAngryBear, -2, 4, 2);
  ASSERT_NE(bear, nullptr);
  // Cleared before the wait for control, so the bear goes through its stun without the effect.
  bear->run_effect.Reset();
  ASSERT_TRUE(kind_test::UntilControlable(b, bear));
  kind_test::StunByHit(b, bear);
  // Thirty frames give a warning raised on every frame time to repeat, which the count of 1 would
  // catch.
  b.world->RunFrames(30);
  EXPECT_TRUE(bear->IsAngry());
  EXPECT_EQ(kind_test::LogLines(b, "run_effect"), 1);
}

}  // namespace
