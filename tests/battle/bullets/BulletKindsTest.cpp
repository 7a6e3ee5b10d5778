/*
 * Steps bullet kinds that reflect, turn, split, spawn or pause, and checks the exact step on which
 * each change happens. Make returns a started bullet, the first fixed step brings it live, and
 * movement begins on the second. Values set on a bullet through its setters come after Make and
 * before that first step, except where a test sets one for the next life. Bullets that a kind
 * releases are queued with the manager on one step and served on the next.
 */
#include <gtest/gtest.h>

#include "tests/battle/bullets/BulletKindsTestSupport.h"

namespace {

using namespace bullet_kinds_test;

TEST_F(BulletKindsTest, RefrectBulletSpendsTwoReflectionsOnACorner) {
  auto* b = Make<game::RefrectBullet>("RefrectBullet", {{"refrect_max", 3}}, 298, 298);
  b->SetFirstSpeed(std::sqrt(8.0f));
  b->SetFirstDegree(45);  // (2, 2) a step
  w->RunFixedSteps(2);    // live, then (300, 300): both walls at once
  EXPECT_FLOAT_EQ(b->x, 300);
  EXPECT_FLOAT_EQ(b->y, 300);
  EXPECT_EQ(b->RefrectCount(), 2);
  EXPECT_NEAR(b->AddX(), -2, 1e-5);
  EXPECT_NEAR(b->AddY(), -2, 1e-5);
  EXPECT_FLOAT_EQ(b->Degree(), 45);  // the heading is not turned by a reflection
  // Fly back to the far corner: one reflection left, and the corner costs two anyway.
  int steps = 0;
  // From 300 to -300 at 2 a step is 300 steps, and the reflection shows on the 301st. The limit of
  // 400 keeps a bullet that never reflects from looping forever.
  for (; steps < 400 && b->RefrectCount() == 2; ++steps) w->RunFixedSteps(1);
  EXPECT_EQ(steps, 301);
  // The maximum of 3 is not applied between the two walls of one corner: the count goes from 2
  // straight to 4.
  EXPECT_EQ(b->RefrectCount(), 4);
  EXPECT_NEAR(b->AddX(), 2, 1e-4);
  // Spent: it flies through the walls.
  w->RunFixedSteps(302);
  // 302 steps at 2 cover 604, enough to cross the whole field and pass the wall at 300.
  EXPECT_GT(b->x, 300);
  EXPECT_EQ(b->RefrectCount(), 4);
}

TEST_F(BulletKindsTest, ReusedRefrectBulletWithoutASpeedStandsStill) {
  auto* b = Make<game::RefrectBullet>("RefrectBullet", {}, 0, 0);
  b->SetFirstSpeed(5);
  b->SetFirstDegree(0);
  w->RunFixedSteps(3);
  // The first life must really have moved, or there would be no leftover motion for the second
  // life to clear.
  ASSERT_GT(b->x, 0);
  Retire(b);
  auto* again = Make<game::RefrectBullet>("RefrectBullet", {}, 10, 10);
  ASSERT_EQ(again, b);  // the same bullet, reused
  EXPECT_EQ(again->AddX(), 0);
  EXPECT_EQ(again->AddY(), 0);
  w->RunFixedSteps(3);
  EXPECT_FLOAT_EQ(again->x, 10);
  EXPECT_FLOAT_EQ(again->y, 10);
}

TEST_F(BulletKindsTest, CurveBulletTurnsUntilItHasTurnedItsMaximum) {
  auto* b = Make<game::CurveBullet>("CurveBullet",
                                    {{"curve_degree", -5.0}, {"curve_max", 90.0}, {"first_speed", 1.0}});
  w->RunFixedSteps(1);
  std::vector<float> headings;
  for (int i = 0; i < 20; ++i) {
    w->RunFixedSteps(1);
    headings.push_back(b->Degree());
  }
  // 18 steps of -5 make -90, which uses up curve_max; from then on the heading holds.
  for (int i = 0; i < 18; ++i) EXPECT_FLOAT_EQ(headings[i], -5.0f * (i + 1)) << i;  // clockwise
  EXPECT_FLOAT_EQ(headings[18], -90);
  EXPECT_FLOAT_EQ(headings[19], -90);
  // An override holds for the next life only.
  Retire(b);
  // Set while the bullet waits in the factory: the next Make takes this same bullet and uses the
  // 10 once, and the life after it is back at the template's -5.
  b->SetCurveDegree(10);
  Make<game::CurveBullet>("CurveBullet", {});
  EXPECT_FLOAT_EQ(b->CurrentCurveDegree(), 10);
  Retire(b);
  Make<game::CurveBullet>("CurveBullet", {});
  EXPECT_FLOAT_EQ(b->CurrentCurveDegree(), -5);
}

TEST_F(BulletKindsTest, DivisionBulletSplitsEvenlyOnItsStepAfterDivisionFrame) {
  struct Case {
    int num;
    float base;
  };
  int id = kKind + 10;
  for (const Case c : {Case{8, 0}, Case{7, 10}, Case{0, 0}, Case{-2, 0}}) {
    SCOPED_TRACE(c.num);
    // Children returns a list of its own, so retiring bullets, which takes them out of the
    // manager's list, does not disturb the loop.
    for (CommonBullet* child : Children()) Retire(child);
    auto* b = Make<game::DivisionBullet>("DivisionBullet",
                                         {{"division_num", c.num},
                                          {"division_bullet_id", kChild},
                                          {"division_first_speed", 1.5},
                                          {"division_base_degree", c.base},
                                          {"first_speed", 1.0}},
                                         0, 0, 0, id++);
    w->RunFixedSteps(1);  // live
    w->RunFixedSteps(60);
    EXPECT_EQ(b->DivisionCnt(), 60);
    EXPECT_EQ(b->state, State::CONTROLABLE);
    EXPECT_FLOAT_EQ(b->x, 60);
    w->RunFixedSteps(1);  // the 61st moving step splits
    EXPECT_EQ(b->state, State::END);
    w->RunFixedSteps(1);  // the requests are served
    const std::vector<CommonBullet*> children = Children();
    // A count of 0 or below releases nothing, though the parent has ended all the same.
    ASSERT_EQ(children.size(), static_cast<std::size_t>(std::max(c.num, 0)));
    for (int i = 0; i < c.num; ++i) {
      // Eight bullets from 0 fly at 0, 45, 90 and so on to 315; seven from 10 are about 51.4
      // degrees apart.
      EXPECT_FLOAT_EQ(children[i]->Degree(),
                      c.base + static_cast<float>(i) * 360.0f / static_cast<float>(c.num));
      EXPECT_FLOAT_EQ(children[i]->Speed(), 1.5f);
      // The parent stood at 60 before the splitting step, so it does not move on the step that
      // splits it.
      EXPECT_FLOAT_EQ(children[i]->x, 60);
    }
  }
}

TEST_F(BulletKindsTest, SunSpawnsOnItsIntervalOnlyWhileSlowEnough) {
  struct Case {
    int interval;
    float speed;
    std::vector<int> spawns;  // frameCounts at which sparks were queued, in the first 13 moving steps
  };
  // A speed of 0.7 still spawns and 0.71 no longer does. An interval of 0 spawns once, at
  // frameCount 0.
  const Case cases[] = {{4, 0.7f, {0, 4, 8, 12}}, {4, 0.71f, {}}, {0, 0.5f, {0}}};
  int id = kKind + 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    w->RunFixedSteps(1);  // earlier sparks are served
    auto* b = Make<game::SunBullet>("SunBullet",
                                    {{"create_bullet_id", kChild},
                                     {"create_interval", c.interval},
                                     {"create_num_at_once", 2},
                                     {"curve_scale", Line(0, 1, 1, 1)}},
                                    0, 0, 0, id++);
    b->SetFirstSpeed(c.speed);
    b->SetFirstDegree(90);
    w->RunFixedSteps(1);
    std::vector<int> spawns;
    for (int i = 0; i < 13; ++i) {
      // Read before the step, because the step itself advances frameCount.
      const int count = b->frameCount;
      w->RunFixedSteps(1);
      // Requests wait for the next step to be served, so a count above 0 here means that this very
      // step queued them.
      if (w.manager->RequestCount() > 0) {
        EXPECT_EQ(w.manager->RequestCount(), 2u);
        spawns.push_back(count);
      }
    }
    EXPECT_EQ(spawns, c.spawns);
    Retire(b);
  }
  // Sparks start with their own speed and accelerate by their factor.
  const std::vector<CommonBullet*> sparks = Children();
  // Sparks of the first case are still alive, since kChild lives 400 steps and the three cases
  // take far fewer.
  ASSERT_GE(sparks.size(), 2u);
  const CommonBullet* s = sparks.front();
  EXPECT_FLOAT_EQ(s->MultipleSpeed(), 1.015f);
  EXPECT_FLOAT_EQ(s->first_speed, 0.025f);
}

TEST_F(BulletKindsTest, StopAndGotoSlowsWaitsAndTurnsToItsTarget) {
  auto* b =
      Make<game::StopAndGotoTargetBullet>("StopAndGotoTargetBullet", {{"first_frame", 4},
                                                                      {"first_curve", Line(0, 1, 1, 0)},
                                                                      {"stop_frame", 2},
                                                                      {"add_speed_frame", 0},
                                                                      {"add_speed_curve", Line(0, 0, 1, 1)},
                                                                      {"add_speed", 3},
                                                                      {"first_speed", 2.0}});
  b->SetTargetPosition(-100, 0);
  w->RunFixedSteps(1);
  std::vector<float> speeds;
  for (int i = 0; i < 4; ++i) {
    w->RunFixedSteps(1);
    speeds.push_back(b->Speed());
  }
  // The curve falls from 1 to 0 over 4 frames and is read at 0, 1/4, 2/4 and 3/4, so the first
  // speed of 2 is scaled by 1, 0.75, 0.5 and 0.25.
  EXPECT_EQ(speeds, (std::vector<float>{2, 1.5f, 1, 0.5f}));
  w->RunFixedSteps(1);  // the slowing is over
  EXPECT_EQ(b->GetSAGTState(), game::StopAndGotoTargetBullet::SAGTBulletState::Wait);
  EXPECT_EQ(b->Speed(), 0);
  const float stopped_at = b->x;
  w->RunFixedSteps(3);  // two steps of waiting, then the turn
  EXPECT_EQ(b->GetSAGTState(), game::StopAndGotoTargetBullet::SAGTBulletState::Attack);
  EXPECT_FLOAT_EQ(b->x, stopped_at);
  // The bullet has flown to the right along y = 0 and the target lies at x = -100, so it turns
  // straight back.
  EXPECT_FLOAT_EQ(b->Degree(), 180);
  w->RunFixedSteps(1);  // a zero-length speed-up is at its curve's end at once
  EXPECT_FLOAT_EQ(b->Speed(), 3);
  EXPECT_FLOAT_EQ(b->x, stopped_at - 3);
}

}  // namespace
