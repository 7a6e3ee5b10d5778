#include <gtest/gtest.h>

#include <vector>

#include "game/enemies/CommonEnemyCrater.h"
#include "tests/enemies/EnemyReactionTestSupport.h"

using game::CommonEnemyCrater;
using Fire = game::CommonEnemyCrater::FireState;

namespace {

// The crater of area 10502's timed row: it rests 211 steps, warns 91 (clip
// 0, sound 1114) and 61 (clip 1, sound 1115), erupts (attack 100011 at its
// feet, sound 1116) and stays active 121, then rests again with its front
// clip; it never leaves its tile, and paralysis pauses the cycle.
TEST(CommonEnemyCrater, OneCycleRestsWarnsErupts) {
  kind_test::AreaBattle b(10502);
  ASSERT_TRUE(b.Ready());
  b.FamiliarAt(-4, -5);
  auto* e = b.Spawn<CommonEnemyCrater>(6050, 3, 3, 18);
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(kind_test::UntilControlable(b, e));
  const float x = e->x, y = e->y;
  auto steps_until = [&](Fire to) {
    int steps = 0;
    for (; steps < 1000 && e->GetFireState() != to; ++steps) {
      b.world->RunFixedSteps(1);
      EXPECT_EQ(e->x, x);
      EXPECT_EQ(e->y, y);
    }
    return steps;
  };
  struct Stage {
    Fire to;
    int steps;
    int clip;  // -1: the front clip
    int sound;
  };
  b.NewBullets(CommonEnemyCrater::kAttackEruption);
  for (const Stage& s :
       {Stage{Fire::Prepare1, 211, 0, CommonEnemyCrater::kSoundPrepare1},
        Stage{Fire::Prepare2, 91, 1, CommonEnemyCrater::kSoundPrepare2},
        Stage{Fire::Active, 61, 1, CommonEnemyCrater::kSoundEruption}, Stage{Fire::None, 121, -1, 0}}) {
    SCOPED_TRACE(static_cast<int>(s.to));
    if (s.sound != 0) EXPECT_FALSE(kind_test::Sounded(b, s.sound));
    EXPECT_EQ(steps_until(s.to), s.steps);
    if (s.sound != 0) EXPECT_TRUE(kind_test::Sounded(b, s.sound));
    if (s.clip >= 0)
      EXPECT_EQ(kind_test::OtherClip(e), s.clip);
    else
      EXPECT_EQ(e->anime_controller.Get()->Playing(), e->anime_controller.Get()->anime_front.Get());
    if (s.to == Fire::Active) {
      b.world->RunFixedSteps(1);
      const auto eruption = b.NewBullets(CommonEnemyCrater::kAttackEruption);
      ASSERT_EQ(eruption.size(), 1u);
      EXPECT_EQ(eruption[0]->x, x);
      EXPECT_EQ(eruption[0]->y, y);
      steps_until(Fire::None);
      break;
    }
  }
  EXPECT_EQ(e->GetFireState(), Fire::None);
  EXPECT_EQ(e->anime_controller.Get()->Playing(), e->anime_controller.Get()->anime_front.Get());

  b.world->RunFixedSteps(20);
  const int count = e->FireCnt();
  e->StartBadStatusParalyze();
  b.world->RunFixedSteps(30);
  EXPECT_EQ(e->FireCnt(), count) << "paused while paralysed";
  EXPECT_EQ(e->GetFireState(), Fire::None);
}

}  // namespace
