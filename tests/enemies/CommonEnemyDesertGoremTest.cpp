/*
 * Stuns a desert golem twice by real hits and compares what each stun leaves behind. The first
 * must produce one shell burst, its sound and the higher speed. The second must add no burst and
 * leave that speed as it is.
 */
#include <gtest/gtest.h>

#include "game/enemies/CommonEnemyDesertGorem.h"
#include "tests/enemies/EnemyReactionTestSupport.h"

using game::CommonEnemyDesertGorem;

namespace {

constexpr int kGolem = 3050;

// Only the first stun bursts the shell (attack 103051 at its position, sound
// 1112); broken it walks at five times its speed with its broken clips.
TEST(CommonEnemyDesertGorem, OnlyTheFirstStunBurstsTheShellThenItRuns) {
  kind_test::AreaBattle b(10105);
  ASSERT_TRUE(b.Ready());
  b.FamiliarAt(-4, -5);
  auto* golem = b.Spawn<CommonEnemyDesertGorem>(kGolem, -2, 4, 5);
  ASSERT_NE(golem, nullptr);
  ASSERT_TRUE(kind_test::UntilControlable(b, golem));
  const float speed = golem->GetSpeed();
  ASSERT_GT(speed, 0.0f);
  // The result is dropped on purpose: bullets made before the hit are taken here, so the next call
  // returns just the burst.
  b.NewBullets(CommonEnemyDesertGorem::kAttackShellBurst);
  EXPECT_FALSE(kind_test::Sounded(b, CommonEnemyDesertGorem::kSoundShellBurst));

  kind_test::StunByHit(b, golem);
  EXPECT_TRUE(golem->IsBroken());
  EXPECT_TRUE(kind_test::Sounded(b, CommonEnemyDesertGorem::kSoundShellBurst));
  const auto burst = b.NewBullets(CommonEnemyDesertGorem::kAttackShellBurst);
  ASSERT_EQ(burst.size(), 1u) << "made in the step of the hit";
  const engine::Vec3 p = golem->GetPosition();
  EXPECT_FLOAT_EQ(burst[0]->x, p.x);
  EXPECT_FLOAT_EQ(burst[0]->y, p.y);
  kind_test::UntilStunEnds(b, golem);
  EXPECT_FLOAT_EQ(golem->GetSpeed(), speed * golem->speed_up);
  b.world->RunFixedSteps(1);
  if (golem->Dir() != game::EnemyDirection::NONE) EXPECT_GE(kind_test::OtherClip(golem), 0);

  kind_test::StunByHit(b, golem);
  b.world->RunFixedSteps(1);
  EXPECT_TRUE(b.NewBullets(CommonEnemyDesertGorem::kAttackShellBurst).empty());
  kind_test::UntilStunEnds(b, golem);
  // A second stun that multiplied again would give speed_up squared, 25 times the base for a
  // factor of 5.
  EXPECT_FLOAT_EQ(golem->GetSpeed(), speed * golem->speed_up);
}

}  // namespace
