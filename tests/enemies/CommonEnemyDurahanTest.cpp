#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/CommonEnemyDurahan.h"
#include "game/enemies/EnemyActionSelector.h"
#include "tests/support/game/AreaBattle.h"

using game::CommonEnemyDurahan;
using Action = game::CommonEnemyDurahan::ActionState;
using Phase = game::CommonEnemyDurahan::DurahanActionPhase;

namespace {

constexpr int kKnight = 100105;

game::MstEnemyAction ActionNo(int no) {
  game::MstEnemyAction a;
  a.actionNo = no;
  return a;
}

// The headless knight of area 10105, made from its pooled template, with
// the test choosing its actions.
class CommonEnemyDurahanTest : public ::testing::Test {
 protected:
  // A knight past its initializer, about to run the action numbered `no`.
  CommonEnemyDurahan* Knight(int no, int tx = 0, int ty = 3) {
    CommonEnemyDurahan* e = b.Spawn<CommonEnemyDurahan>(kKnight, tx, ty, 10);
    if (e == nullptr) return nullptr;
    b.world->RunFixedSteps(1);  // the initializer
    const game::MstEnemyAction a = ActionNo(no);
    e->AfterLot(&a);
    return e;
  }
  // One step; the count and phase the step started with, and what it queued.
  struct Step {
    int count;
    Phase phase;
    int queued;
  };
  Step Run(CommonEnemyDurahan* e) {
    const Step s{e->ActionCnt(), e->GetActionPhase(), 0};
    b.world->RunFixedSteps(1);
    return {s.count, s.phase, b.Queued()};
  }
  kind_test::AreaBattle b{10105};
};

// Slashx3 stops at the centre, slashes on counts 0, 40 and 80 straight down
// at 8; the 5-way slash fans five waves from 240 to 300 degrees.
TEST_F(CommonEnemyDurahanTest, SlashesFallOnTheirCountsAtTheirAngles) {
  ASSERT_TRUE(b.Ready());
  for (const auto& [no, angles] : {std::pair<int, std::vector<float>>{21, {270}},
                                   std::pair<int, std::vector<float>>{32, {240, 255, 270, 285, 300}}}) {
    SCOPED_TRACE("action " + std::to_string(no));
    CommonEnemyDurahan* e = Knight(no);
    ASSERT_NE(e, nullptr);
    std::vector<int> slashes;
    std::vector<float> made;
    for (int i = 0; i < 400 && e->GetActionPhase() != Phase::_05_After; ++i) {
      const Step s = Run(e);
      for (game::CommonBullet* bullet : b.NewBullets(CommonEnemyDurahan::kSlashWave)) {
        EXPECT_FLOAT_EQ(bullet->Speed(), 8.0f);
        EXPECT_EQ(bullet->y, 150.0f) << "from the top row";
        if (made.size() < angles.size()) made.push_back(bullet->Degree());
      }
      if (s.phase == Phase::_04_Action && s.queued > 0) {
        EXPECT_EQ(s.queued, static_cast<int>(angles.size()));
        slashes.push_back(s.count);
      }
    }
    EXPECT_EQ(slashes, (std::vector<int>{0, 40, 80}));
    EXPECT_EQ(e->tileX, 0);
    EXPECT_EQ(made, angles);
    e->Vanish();
  }
}

// Thunderx4 sweeps the familiar's row left to right: -240, -80, 80, 240.
TEST_F(CommonEnemyDurahanTest, Thunderx4StrikesAcrossTheFamiliarsRow) {
  ASSERT_TRUE(b.Ready());
  b.FamiliarAt(1, -2);
  CommonEnemyDurahan* e = Knight(20);
  ASSERT_NE(e, nullptr);
  std::vector<std::pair<float, float>> strikes;
  for (int i = 0; i < 400 && e->GetActionPhase() != Phase::_05_After; ++i) {
    b.world->RunFixedSteps(1);
    for (game::CommonBullet* bullet : b.NewBullets(CommonEnemyDurahan::kLightning))
      strikes.emplace_back(bullet->x, bullet->y);
  }
  b.world->RunFixedSteps(1);
  for (game::CommonBullet* bullet : b.NewBullets(CommonEnemyDurahan::kLightning))
    strikes.emplace_back(bullet->x, bullet->y);
  const std::vector<std::pair<float, float>> expected = {{-240, -100}, {-80, -100}, {80, -100}, {240, -100}};
  EXPECT_EQ(strikes, expected);
}

// ThunderBullet: 45 volleys of six, each turned 8 degrees on; a second
// ProtectOrBullet while the first one's barrier lives fires such volleys
// instead of another barrier.
TEST_F(CommonEnemyDurahanTest, ThunderVolleysTurnAndALiveBarrierGivesWayToThem) {
  ASSERT_TRUE(b.Ready());
  CommonEnemyDurahan* e = Knight(30);
  ASSERT_NE(e, nullptr);
  int volleys = 0;
  std::vector<float> first_two;
  for (int i = 0; i < 600 && e->GetActionPhase() != Phase::_05_After; ++i) {
    const Step s = Run(e);
    for (game::CommonBullet* bullet : b.NewBullets(CommonEnemyDurahan::kThunderBullet))
      if (first_two.size() < 12) first_two.push_back(bullet->Degree());
    if (s.phase == Phase::_04_Action && s.queued > 0) {
      EXPECT_EQ(s.queued, 6);
      EXPECT_EQ(s.count % 8, 0);
      ++volleys;
    }
  }
  EXPECT_EQ(volleys, 45);
  EXPECT_EQ(first_two, (std::vector<float>{0, 60, 120, 180, 240, 300, 8, 68, 128, 188, 248, 308}));
  e->Vanish();

  CommonEnemyDurahan* guard = Knight(33);
  for (int i = 0; i < 200 && guard->GetActionPhase() != Phase::_05_After; ++i) b.world->RunFixedSteps(1);
  b.world->RunFixedSteps(1);
  ASSERT_EQ(b.NewBullets(CommonEnemyDurahan::kBarrier).size(), 1u) << "the first raises its barrier";
  CommonEnemyDurahan* second = Knight(33, 1, 3);
  int barriers = 0, second_volleys = 0;
  for (int i = 0; i < 200; ++i) {
    const Step s = Run(second);
    barriers += static_cast<int>(b.NewBullets(CommonEnemyDurahan::kBarrier).size());
    if (s.phase == Phase::_04_Action && s.queued > 0) ++second_volleys;
  }
  EXPECT_EQ(barriers, 0);
  EXPECT_EQ(second->GetActionPhase(), Phase::_04_Action);
  EXPECT_GT(second_volleys, 0);
}

// After its work the knight walks right, warps to column -10 at column 10
// and stays invulnerable until its finish wait is over; the next action
// starts with the count at 1.
TEST_F(CommonEnemyDurahanTest, TheWarpIsInvulnerableAndTheNextActionStartsAtCountOne) {
  ASSERT_TRUE(b.Ready());
  CommonEnemyDurahan* e = Knight(21);
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(b.world->RunUntil([&] { return e->GetActionPhase() == Phase::_08_Finish; }, 2000));
  EXPECT_EQ(e->tileX, -10);
  EXPECT_FLOAT_EQ(e->x, -500.0f);
  EXPECT_TRUE(e->IsMuteki());
  int steps = 0;
  while (e->GetActionState() != Action::None && steps < 400) {
    EXPECT_TRUE(e->IsMuteki()) << "step " << steps;
    b.world->RunFixedSteps(1);
    ++steps;
  }
  EXPECT_EQ(steps, 121) << "the finish wait of 120, counted from 0";
  EXPECT_FALSE(e->IsMuteki());
  EXPECT_EQ(e->ActionCnt(), 1);
}

// The leap follows the familiar's tile read on every step and, the familiar
// gone, lands its shock on the last tile read; then it leaps to column 1 of
// the far row.
TEST_F(CommonEnemyDurahanTest, RunJumpLeapsOntoTheFamiliarsTileAndOnToTheFarRow) {
  ASSERT_TRUE(b.Ready());
  b.FamiliarAt(2, 0);
  CommonEnemyDurahan* e = Knight(12, -3, 3);
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(b.world->RunUntil([&] { return e->GetActionPhase() == Phase::_02_PreCenterToCenter; }, 2000));
  EXPECT_EQ(e->tileX, -1);
  b.world->RunFixedSteps(20);
  EXPECT_GT(e->high, 0.0f);
  b.FamiliarAt(3, 1);  // the familiar moves mid-leap, then is gone
  b.world->RunFixedSteps(5);
  b.world->DestroyNow(&b.familiar->object());
  ASSERT_TRUE(b.world->RunUntil([&] { return e->GetActionPhase() == Phase::_06_CenterToPreCenter; }, 100));
  b.world->RunFixedSteps(1);
  const auto shock = b.NewBullets(CommonEnemyDurahan::kLandingShock);
  ASSERT_EQ(shock.size(), 1u);
  EXPECT_EQ(std::make_pair(shock[0]->x, shock[0]->y), std::make_pair(150.0f, 50.0f));
  ASSERT_TRUE(b.world->RunUntil([&] { return e->GetActionPhase() == Phase::_07_ToRight; }, 100));
  EXPECT_EQ(std::make_pair(e->tileX, e->tileY), std::make_pair(1, -3));
  EXPECT_EQ(e->high, 0.0f);
}

// Without a familiar (its object gone) Thunder and RunJump go straight to
// the finish: no warp, no invulnerability, done after the finish wait.
TEST_F(CommonEnemyDurahanTest, WithoutAFamiliarThunderAndRunJumpOnlyWaitOutTheirFinish) {
  ASSERT_TRUE(b.Ready());
  b.world->DestroyNow(&b.familiar->object());
  for (const auto& [no, wait] : {std::pair{20, 150}, std::pair{12, 60}}) {
    SCOPED_TRACE("action " + std::to_string(no));
    CommonEnemyDurahan* e = Knight(no, -4, 3);
    ASSERT_NE(e, nullptr);
    b.world->RunFixedSteps(1);
    EXPECT_EQ(e->GetActionPhase(), Phase::_08_Finish);
    int steps = 1;
    while (e->GetActionState() != Action::None && steps < 400) {
      EXPECT_FALSE(e->IsMuteki());
      b.world->RunFixedSteps(1);
      ++steps;
    }
    EXPECT_EQ(steps, 1 + wait + 1) << "the step that skips, then the counts 0 to the wait";
    EXPECT_LT(e->tileX, 10) << "no warp";
    e->Vanish();
  }
}

// A template without its lottery warns once; the knight then stands idle,
// still hittable.
TEST_F(CommonEnemyDurahanTest, WithoutItsLotteryItWarnsOnceAndIdles) {
  ASSERT_TRUE(b.Ready());
  CommonEnemyDurahan* e = b.Spawn<CommonEnemyDurahan>(kKnight, 0, 3, 10);
  ASSERT_NE(e, nullptr);
  e->action_selector.Reset();
  const int warnings = b.world.log.Warnings();
  b.world->RunFixedSteps(120);
  EXPECT_EQ(e->GetActionState(), Action::None);
  EXPECT_EQ(b.world.log.Warnings(), warnings + 1);
  EXPECT_EQ(e->state, game::EnemyObject::EnemyObjectState::CONTROLABLE);
  EXPECT_FALSE(e->IsMuteki());
}

}  // namespace
