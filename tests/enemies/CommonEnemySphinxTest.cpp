#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/data/MasterAccess.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/CommonEnemySphinx.h"
#include "tests/support/game/AreaBattle.h"

using game::CommonEnemySphinx;
using Action = game::CommonEnemySphinx::ActionState;

namespace {

constexpr int kSphinx = 100502;

// The sun sphinx of area 20101's timed row, made from its pooled template,
// with the test choosing its actions.
class CommonEnemySphinxTest : public ::testing::Test {
 protected:
  CommonEnemySphinx* Sphinx(int no, int tx = 0, int ty = 3) {
    CommonEnemySphinx* e = b.Spawn<CommonEnemySphinx>(kSphinx, tx, ty, 35);
    if (e == nullptr) return nullptr;
    // The initializer, then the entrance, during which it does nothing.
    b.world->RunUntil(
        [&] {
          return e->GetState() != game::CommonEnemy::State::INIT &&
                 e->GetState() != game::CommonEnemy::State::APPEAR;
        },
        60);
    if (no != 0) Choose(e, no);
    return e;
  }
  static void Choose(CommonEnemySphinx* e, int no) {
    game::MstEnemyAction a;
    a.actionNo = no;
    e->AfterLot(&a);
  }
  // Runs until the action ends; the steps taken (-1 past the limit).
  int UntilDone(CommonEnemySphinx* e, int limit = 2000) {
    for (int i = 1; i <= limit; ++i) {
      b.world->RunFixedSteps(1);
      if (e->GetActionState() == Action::None) return i;
    }
    return -1;
  }
  // The sphinx's lottery: Hide while the custom value is not 2, the crash when it is.
  void HideThenCrash() {
    ASSERT_TRUE(game::MasterAccess(*b.world).SetMaster(
        "MstEnemyActionLot",
        R"([{"id": 1, "mst_id": 1, "enemyMstId": 100502, "lotLvMin": 0, "lotLvMax": 999},
            {"id": 2, "mst_id": 2, "enemyMstId": 100502, "lotLvMin": 0, "lotLvMax": 999,
             "conditionA": 7, "formulaA": 1, "valueA": 2, "conditionAB": 1}])"));
    ASSERT_TRUE(game::MasterAccess(*b.world).SetMaster(
        "MstEnemyAction",
        R"([{"id": 1, "mst_id": 1, "actionNo": 3, "name": "Hide", "groupID": 1, "lotRate": 100},
                              {"id": 2, "mst_id": 2, "actionNo": 20, "name": "Appear", "groupID": 2, "lotRate": 100}])"));
  }
  kind_test::AreaBattle b{20101};
};

// Four volleys on counts 0, 40, 80 and 120, each of five balls spread over
// 120 degrees centred on the familiar's tile centre.
TEST_F(CommonEnemySphinxTest, BreathFiresFourFansAtTheFamiliarsTileCentre) {
  ASSERT_TRUE(b.Ready());
  b.FamiliarAt(3, -2);
  CommonEnemySphinx* e = Sphinx(11);
  ASSERT_NE(e, nullptr);
  const float aim = std::atan2(-100.0f - 150.0f, 150.0f - 0.0f) * 57.29578f;
  std::vector<int> volleys;
  std::vector<float> first;
  for (int i = 0; i < 1000 && !(e->ActionPhase() == 3); ++i) {
    const int count = e->ActionCnt(), phase = e->ActionPhase();
    b.world->RunFixedSteps(1);
    for (game::CommonBullet* ball : b.NewBullets(CommonEnemySphinx::kBreathBall))
      if (first.size() < 5) first.push_back(ball->Degree());
    if (phase == 2 && b.Queued() > 0) {
      EXPECT_EQ(b.Queued(), 5);
      volleys.push_back(count);
    }
  }
  EXPECT_EQ(volleys, (std::vector<int>{0, 40, 80, 120}));
  b.world->RunFixedSteps(1);
  for (game::CommonBullet* ball : b.NewBullets(CommonEnemySphinx::kBreathBall))
    if (first.size() < 5) first.push_back(ball->Degree());
  ASSERT_EQ(first.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(first[i], aim - 60.0f + 30.0f * i, 1e-3f) << "ball " << i;
  EXPECT_EQ(e->high, 0.0f) << "it breathes on the ground";
}

// The sun ball tilts away from the centre: 270 - r at x = 0, 270 + r at
// x > 0, r within 0..40, slowing by 0.98 a step.
TEST_F(CommonEnemySphinxTest, TheSunBallTiltsByItsSide) {
  ASSERT_TRUE(b.Ready());
  for (const auto& [tile_x, low, high] : {std::tuple{0, 230.0f, 270.0f}, std::tuple{2, 270.0f, 310.0f}}) {
    SCOPED_TRACE("tile x " + std::to_string(tile_x));
    CommonEnemySphinx* e = Sphinx(10, tile_x, 3);
    ASSERT_NE(e, nullptr);
    std::vector<game::CommonBullet*> suns;
    for (int i = 0; i < 600 && suns.empty(); ++i) {
      b.world->RunFixedSteps(1);
      suns = b.NewBullets(CommonEnemySphinx::kSunBall);
    }
    ASSERT_EQ(suns.size(), 1u);
    EXPECT_GE(suns[0]->Degree(), low);
    EXPECT_LE(suns[0]->Degree(), high);
    EXPECT_FLOAT_EQ(suns[0]->MultipleSpeed(), 0.98f);
    e->Vanish();
  }
}

// Hide glides over the familiar high up, invulnerable; the lottery then
// reads 2 and draws the crash, whose landing ends the invulnerability, and
// which glides back to the tile the hide started from.
TEST_F(CommonEnemySphinxTest, HideAndTheCrashAreInvulnerableUntilTheLanding) {
  ASSERT_TRUE(b.Ready());
  HideThenCrash();
  b.FamiliarAt(0, 0);
  CommonEnemySphinx* e = Sphinx(0, 2, 3);
  ASSERT_NE(e, nullptr);
  b.world->RunFixedSteps(1);
  ASSERT_EQ(e->GetActionState(), Action::Hide);
  int steps = 0;
  while (e->GetActionState() == Action::Hide && steps < 2000) {
    EXPECT_TRUE(e->IsMuteki());
    b.world->RunFixedSteps(1);
    ++steps;
  }
  EXPECT_EQ(std::make_pair(e->tileX, e->tileY), std::make_pair(0, 0));
  EXPECT_TRUE(e->IsMuteki()) << "it hangs hidden until its next action";
  b.world->RunFixedSteps(1);
  ASSERT_EQ(e->GetActionState(), Action::Appear) << "after a hide the lottery reads 2";
  bool landed = false;
  std::size_t crashes = 0;
  for (int i = 0; i < 2000 && e->GetActionState() == Action::Appear; ++i) {
    if (!e->IsMuteki() && !landed) {
      landed = true;
      EXPECT_EQ(e->high, 0.0f) << "invulnerable until the crash lands";
      EXPECT_EQ(e->ActionPhase(), 1);
    }
    b.world->RunFixedSteps(1);
    if (i == 1) {
      EXPECT_GT(e->high, 800.0f) << "it falls from its hiding height";
    }
    crashes += b.NewBullets(CommonEnemySphinx::kCrash).size();
  }
  EXPECT_TRUE(landed);
  EXPECT_EQ(std::make_pair(e->tileX, e->tileY), std::make_pair(2, 3)) << "back to where it hid from";
  EXPECT_EQ(crashes, 1u);
}

// Without a familiar Hide ends at once and the lottery reads 2: the crash
// then comes without a hide, where the sphinx is, and glides to tile (0, 0).
TEST_F(CommonEnemySphinxTest, HideWithoutAFamiliarLeavesTwoAndAnAppearGoesToTheOrigin) {
  ASSERT_TRUE(b.Ready());
  HideThenCrash();
  b.world->DestroyNow(&b.familiar->object());
  CommonEnemySphinx* e = Sphinx(0, 2, 3);
  ASSERT_NE(e, nullptr);
  b.world->RunFixedSteps(1);
  EXPECT_EQ(e->GetActionState(), Action::None);
  EXPECT_EQ(e->PrevState(), Action::Hide);
  EXPECT_EQ(e->GetActionSelectState(), 2);
  EXPECT_FALSE(e->IsMuteki());
  b.world->RunFixedSteps(1);
  ASSERT_EQ(e->GetActionState(), Action::Appear);
  EXPECT_GT(UntilDone(e), 0);
  EXPECT_EQ(std::make_pair(e->tileX, e->tileY), std::make_pair(0, 0));
  EXPECT_FLOAT_EQ(e->x, 0.0f);
}

// A sphinx with no speed ends its glides at once at their goal (warned
// once); breath_num 1 fires one ball at the aim and 0 none (warned once).
TEST_F(CommonEnemySphinxTest, NoSpeedAndTooFewBallsAreMended) {
  ASSERT_TRUE(b.Ready());
  CommonEnemySphinx* still = Sphinx(1, 2, 3);
  ASSERT_NE(still, nullptr);
  still->speed_ratio = 0;
  const int warnings = b.world.log.Warnings();
  EXPECT_EQ(UntilDone(still), 2) << "the start, then the arrival";
  EXPECT_EQ(std::make_pair(still->tileX, still->tileY), std::make_pair(-4, 3));
  Choose(still, 2);
  EXPECT_EQ(UntilDone(still), 2);
  EXPECT_EQ(still->tileX, 4);
  EXPECT_EQ(b.world.log.Warnings(), warnings + 1);
  still->Vanish();

  b.FamiliarAt(0, 0);
  for (const auto& [num, balls] : {std::pair{1, 1}, std::pair{0, 0}}) {
    CommonEnemySphinx* e = Sphinx(11, 0, 3);
    e->breath_num = num;
    int first_volley = -1;
    for (int i = 0; i < 1000 && e->ActionPhase() != 3; ++i) {
      const int phase = e->ActionPhase();
      b.world->RunFixedSteps(1);
      if (phase == 2 && first_volley < 0) first_volley = b.Queued();
    }
    EXPECT_EQ(first_volley, balls) << "breath_num " << num;
    b.world->RunFixedSteps(1);
    for (game::CommonBullet* ball : b.NewBullets(CommonEnemySphinx::kBreathBall))
      EXPECT_NEAR(ball->Degree(), -90.0f, 1e-3f) << "straight at the familiar below";
    e->Vanish();
  }
}

// A template without a height curve reads it as 0, warned once.
TEST_F(CommonEnemySphinxTest, AMissingCurveReadsZeroWarnedOnce) {
  ASSERT_TRUE(b.Ready());
  CommonEnemySphinx* e = Sphinx(10);
  ASSERT_NE(e, nullptr);
  e->curve_landing = engine::Curve();
  const int warnings = b.world.log.Warnings();
  b.world->RunFixedSteps(10);
  EXPECT_EQ(e->high, 0.0f);
  EXPECT_EQ(b.world.log.Warnings(), warnings + 1);
}

}  // namespace
