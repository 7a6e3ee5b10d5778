#include <gtest/gtest.h>

#include <vector>

#include "engine/draw/ParticleSystem.h"
#include "game/enemies/CommonEnemyRagingBear.h"
#include "tests/enemies/EnemyReactionTestSupport.h"

using game::CommonEnemyRagingBear;
using Angry = game::CommonEnemyRagingBear::AngryState;

namespace {

constexpr int kRagingBear = 4030;

class CommonEnemyRagingBearTest : public ::testing::Test {
 protected:
  CommonEnemyRagingBear* Bear() {
    if (!b.Ready()) return nullptr;
    b.FamiliarAt(-4, -5);
    auto* bear = b.Spawn<CommonEnemyRagingBear>(kRagingBear, -2, 4, 18);
    if (bear == nullptr || !kind_test::UntilControlable(b, bear)) return nullptr;
    calm_speed = bear->GetSpeed();
    return bear;
  }
  void Stun(CommonEnemyRagingBear* bear) {
    kind_test::StunByHit(b, bear);
    kind_test::UntilStunEnds(b, bear);
  }
  // Steps until the anger changes from what it is; the steps in which the
  // walker did its move work (not lunging) are counted.
  int MoveStepsUntilChange(CommonEnemyRagingBear* bear) {
    const Angry from = bear->GetAngryState();
    int steps = 0;
    for (int i = 0; i < 2000 && bear->GetAngryState() == from; ++i) {
      const auto s = bear->GetState();
      b.world->RunFixedSteps(1);
      if (s == game::CommonEnemy::State::MOVE || s == game::CommonEnemy::State::MOVE_START) ++steps;
    }
    return steps;
  }
  kind_test::AreaBattle b{10502};
  float calm_speed = 0;
};

// Stun by stun: None, Angry (x2), Rage (x4), None again; dust exactly while
// angry or raging.
TEST_F(CommonEnemyRagingBearTest, StunsClimbToRageAndBackAtTheirSpeeds) {
  CommonEnemyRagingBear* bear = Bear();
  ASSERT_NE(bear, nullptr);
  ASSERT_GT(calm_speed, 0.0f);
  struct Case {
    Angry state;
    float factor;
    bool dust;
  };
  for (const Case& c :
       {Case{Angry::Angry, 2, true}, Case{Angry::Rage, 4, true}, Case{Angry::None, 1, false}}) {
    Stun(bear);
    b.world->RunFrames(1);
    EXPECT_EQ(bear->GetAngryState(), c.state);
    EXPECT_FLOAT_EQ(bear->GetSpeed(), calm_speed * c.factor);
    EXPECT_EQ(bear->run_effect.Get()->emission, c.dust);
  }
}

// In rage it walks 360 steps, stands 60 (the explosion clip, sound 1136),
// then blasts (clip 9, attack 104031 at its feet, sound 1135), shows the
// recovering clip on count 90 and is calm after 150.
TEST_F(CommonEnemyRagingBearTest, InRageItExplodesOnItsCountsAndCalmsDown) {
  CommonEnemyRagingBear* bear = Bear();
  ASSERT_NE(bear, nullptr);
  Stun(bear);
  Stun(bear);
  ASSERT_EQ(bear->GetAngryState(), Angry::Rage);
  EXPECT_FALSE(kind_test::Sounded(b, CommonEnemyRagingBear::kSoundExplosionStart));
  EXPECT_EQ(MoveStepsUntilChange(bear), 361);  // 360 walking steps, then the step that ends them
  EXPECT_EQ(bear->GetAngryState(), Angry::Bomb);
  EXPECT_EQ(kind_test::OtherClip(bear), 8);
  EXPECT_TRUE(kind_test::Sounded(b, CommonEnemyRagingBear::kSoundExplosionStart));
  EXPECT_FLOAT_EQ(bear->GetSpeed(), 0.0f);
  const int tx = bear->tileX, ty = bear->tileY;

  b.NewBullets(CommonEnemyRagingBear::kAttackExplosion);
  EXPECT_EQ(MoveStepsUntilChange(bear), 61);
  EXPECT_EQ(bear->GetAngryState(), Angry::BurnOut);
  EXPECT_EQ(kind_test::OtherClip(bear), 9);
  EXPECT_TRUE(kind_test::Sounded(b, CommonEnemyRagingBear::kSoundBlast));
  b.world->RunFixedSteps(1);
  const auto blast = b.NewBullets(CommonEnemyRagingBear::kAttackExplosion);
  ASSERT_EQ(blast.size(), 1u);
  EXPECT_FLOAT_EQ(blast[0]->x, bear->x);
  EXPECT_FLOAT_EQ(blast[0]->y, bear->y);

  // Count 1 now; the recovering clip starts on count 90.
  for (int i = 0; i < 89; ++i) b.world->RunFixedSteps(1);
  EXPECT_EQ(kind_test::OtherClip(bear), 9);
  b.world->RunFixedSteps(1);
  EXPECT_EQ(kind_test::OtherClip(bear), 10);
  EXPECT_EQ(MoveStepsUntilChange(bear), 60);
  EXPECT_EQ(bear->GetAngryState(), Angry::None);
  EXPECT_EQ(bear->tileX, tx);
  EXPECT_EQ(bear->tileY, ty);
}

// A stun in rage calms it without an explosion and keeps its count for the
// next rage; a stun while it burns out changes nothing.
TEST_F(CommonEnemyRagingBearTest, AStunInRageKeepsTheCountAndOneInBurnOutIsIgnored) {
  CommonEnemyRagingBear* bear = Bear();
  ASSERT_NE(bear, nullptr);
  Stun(bear);
  Stun(bear);
  b.world->RunFixedSteps(100);
  kind_test::StunByHit(b, bear);
  const int count = bear->FireCnt();
  ASSERT_GT(count, 0);
  kind_test::UntilStunEnds(b, bear);
  EXPECT_EQ(bear->GetAngryState(), Angry::None);
  EXPECT_EQ(bear->FireCnt(), count);
  Stun(bear);
  Stun(bear);
  ASSERT_EQ(bear->GetAngryState(), Angry::Rage);
  EXPECT_EQ(MoveStepsUntilChange(bear), 361 - count);

  MoveStepsUntilChange(bear);
  ASSERT_EQ(bear->GetAngryState(), Angry::BurnOut);
  kind_test::StunByHit(b, bear);
  const int burning = bear->FireCnt();
  EXPECT_EQ(bear->GetAngryState(), Angry::BurnOut);
  kind_test::UntilStunEnds(b, bear);
  EXPECT_EQ(bear->GetAngryState(), Angry::BurnOut);
  EXPECT_EQ(bear->FireCnt(), burning) << "counts wait while it is stunned";
}

}  // namespace
