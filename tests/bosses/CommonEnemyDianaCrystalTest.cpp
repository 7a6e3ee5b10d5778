#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/battle/bullets/CommonBullet.h"
#include "game/battle/pickups/BattleExpOrbManager.h"
#include "game/bosses/CommonEnemyDianaCrystal.h"
#include "game/enemies/BattleEnemyManager.h"
#include "tests/bosses/BossTestSupport.h"
#include "tests/enemies/EnemyReactionTestSupport.h"

using game::CommonEnemyDianaCrystal;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

constexpr int kFinalArea = 10510;
constexpr int kCrystal = 100155;
constexpr int kSpiral = CommonEnemyDianaCrystal::kSpiralShot;
constexpr int kBurst = CommonEnemyDianaCrystal::kBurstShot;

// A crystal of the final area, made from its pooled template on tile
// (0, 2) with the pattern its parent would set.
class DianaCrystalTest : public ::testing::Test {
 protected:
  CommonEnemyDianaCrystal* Crystal(int pattern) {
    auto* c = t.Spawn<CommonEnemyDianaCrystal>(kCrystal, 0, 2);
    if (c != nullptr) c->SetPattern(pattern);
    return c;
  }
  // Steps through the rise: the next step is the pattern's count 0.
  bool Risen(CommonEnemyDianaCrystal* c) {
    return t.StepUntil([c] { return c->state == EState::CONTROLABLE; }, 100) != -1;
  }
  int Kills() {
    int n = 0;
    for (const auto& [id, count] : game::BattleEnemyManager::Instance(*t.b.world)->EnemyDeadCountList())
      n += id == kCrystal ? count : 0;
    return n;
  }
  std::size_t Orbs() { return game::BattleExpOrbManager::Instance(*t.b.world)->ActiveObjects().size(); }
  boss_test::BossBattle t{kFinalArea};
};

// With its defaults each pattern fires for its time, waits and ends by
// itself: pattern 1 spirals 4 arms every 3 steps for 360 steps and waits
// 160, patterns 2 and 3 burst 2 sets of 4 every 4 steps for 420 and wait
// 420, pattern 3 spiralling too (bursts first in a step), on past the
// spiral's own 360 steps. Ending so counts no kill and drops nothing.
TEST_F(DianaCrystalTest, EachPatternFiresForItsTimeThenEndsWithoutAKill) {
  ASSERT_TRUE(t.Ready());
  struct Case {
    int pattern;
    int end_step;  // counted from the first step after the rise
    int last_spiral, last_burst;
  };
  for (const Case& k :
       {Case{1, 360 + 160 + 2, 358, -1}, Case{2, 420 + 420 + 2, -1, 417}, Case{3, 420 + 420 + 2, 418, 417}}) {
    SCOPED_TRACE("pattern " + std::to_string(k.pattern));
    const int kills = Kills();
    const std::size_t orbs = Orbs();
    CommonEnemyDianaCrystal* c = Crystal(k.pattern);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(Risen(c));
    EXPECT_FLOAT_EQ(c->high, c->max_high);
    int last_spiral = -1, last_burst = -1, end_step = -1, spiral_steps = 0, burst_steps = 0;
    for (int step = 1; step <= 1000 && end_step < 0; ++step) {
      t.Step();
      const auto spirals = t.Queued(kSpiral), bursts = t.Queued(kBurst);
      if (!spirals.empty()) {
        EXPECT_EQ(spirals.size(), 4u) << "step " << step;
        last_spiral = step;
        ++spiral_steps;
      }
      if (!bursts.empty()) {
        EXPECT_EQ(bursts.size(), 8u) << "step " << step;
        last_burst = step;
        ++burst_steps;
      }
      if (step == 1 && k.pattern == 3) {
        const auto& all = t.b.bullets->PendingRequests();
        ASSERT_EQ(all.size(), 12u);
        EXPECT_EQ(all.front().mst_id, kBurst) << "the bursts come before the spiral";
        EXPECT_EQ(all.back().mst_id, kSpiral);
      }
      if (c->state == EState::END) end_step = step;
    }
    EXPECT_EQ(end_step, k.end_step);
    EXPECT_EQ(last_spiral, k.last_spiral);
    EXPECT_EQ(last_burst, k.last_burst);
    if (k.pattern != 2) {
      EXPECT_EQ(spiral_steps, (k.last_spiral + 2) / 3);
    }
    if (k.pattern != 1) {
      EXPECT_EQ(burst_steps, 105);
    }
    t.Step(3);
    EXPECT_EQ(Kills(), kills);
    EXPECT_EQ(Orbs(), orbs);
  }
}

// The spiral's shots start on a circle around the crystal's damage point
// (its height included): at count 0 the radius is the minimum and arm 0
// points straight down; the bullets leave outwards at the first speed and
// speed up by the factor.
TEST_F(DianaCrystalTest, SpiralShotsStartOnTheRadiusAroundTheRaisedCrystal) {
  ASSERT_TRUE(t.Ready());
  CommonEnemyDianaCrystal* c = Crystal(1);
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(Risen(c));
  t.Step();
  const engine::Vec3 q = c->GetDamagePosition();
  EXPECT_FLOAT_EQ(q.y, 2 * 50.0f + c->max_high + game::EnemyObject::kBodyOffset);
  const auto shots = t.Queued(kSpiral);
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_NEAR(shots[0].x, q.x, 0.01f);
  EXPECT_NEAR(shots[0].y, q.y - c->pattern1_min_distance, 0.01f);
  EXPECT_NEAR(shots[1].x, q.x + c->pattern1_min_distance, 0.01f) << "arm 1 at 0 degrees";
  t.Step();
  const auto made = t.b.NewBullets(kSpiral);
  ASSERT_EQ(made.size(), 4u);
  EXPECT_FLOAT_EQ(made[0]->Degree(), 270.0f);
  EXPECT_FLOAT_EQ(made[0]->MultipleSpeed(), c->pattern1_multiple_speed);
}

// The burst sets turn against each other, 3 degrees a step at a lap of
// 120: with one set only the clockwise one (even index) fires.
TEST_F(DianaCrystalTest, BurstSetsTurnAgainstEachOther) {
  ASSERT_TRUE(t.Ready());
  for (const int sets : {2, 1}) {
    SCOPED_TRACE(std::to_string(sets) + " sets");
    CommonEnemyDianaCrystal* c = Crystal(2);
    ASSERT_NE(c, nullptr);
    c->pattern2_set = sets;
    ASSERT_TRUE(Risen(c));
    t.Step(5);  // counts 0 to 4: the burst of count 4 is queued
    t.b.NewBullets(kBurst);
    t.Step();
    std::vector<float> degrees;
    for (const game::CommonBullet* b : t.b.NewBullets(kBurst))
      degrees.push_back(std::fmod(b->Degree(), 360.0f));
    std::vector<float> want = {258, 348, 78, 168};  // 270 - 12 + j × 90
    if (sets == 2)
      for (const float d : {282.0f, 12.0f, 102.0f, 192.0f}) want.push_back(d);  // 270 + 12 + j × 90
    ASSERT_EQ(degrees.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(degrees[i], want[i], 0.01f) << i;
    c->Vanish();
    t.Step(2);
  }
}

// A crystal with no pattern rises and stands, firing nothing and never
// ending by itself; destroyed, it shrinks for its dead duration and ends,
// and that death counts one kill and drops its rewards.
TEST_F(DianaCrystalTest, WithoutAPatternItStandsUntilDestroyedThenShrinksAndDrops) {
  ASSERT_TRUE(t.Ready());
  const int kills = Kills();
  const std::size_t orbs = Orbs();
  CommonEnemyDianaCrystal* c = Crystal(0);
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(Risen(c));
  for (int i = 0; i < 1200; ++i) {
    t.Step();
    ASSERT_TRUE(t.Queued(kSpiral).empty() && t.Queued(kBurst).empty());
  }
  EXPECT_EQ(c->state, EState::CONTROLABLE);
  c->HP = 1;
  kind_test::Shoot(t.b, c, kind_test::kSwordAttack);
  // The hit pass comes first in a step: the step of the death shrinks once,
  // then dead_duration steps to the end.
  std::vector<float> scales;
  const int steps = t.StepUntil(
      [&] {
        if (c->state == EState::DEAD || c->state == EState::END) scales.push_back(c->GetScale().x);
        return c->state == EState::END;
      },
      100);
  EXPECT_EQ(Kills(), kills + 1);
  ASSERT_NE(steps, -1);
  ASSERT_EQ(scales.size(), static_cast<std::size_t>(c->dead_duration + 1));
  EXPECT_FLOAT_EQ(scales.front(), 1.0f) << "the dead curve starts at full size";
  EXPECT_LT(scales[scales.size() - 2], scales.front());
  EXPECT_FLOAT_EQ(scales.back(), 0.0f);
  EXPECT_GT(Orbs(), orbs);
}

}  // namespace
