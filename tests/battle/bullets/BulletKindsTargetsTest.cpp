/*
 * Steps bullet kinds that steer by a target, a timer or a random draw and compares their place and
 * state with values worked out by hand. Make builds a kind's template on the first use of an id
 * and returns a started bullet; Retire sends it back to the factory for another life. The first
 * fixed step after Make only brings a bullet live, so the step counts are written as 1 plus the
 * phases that follow. Bullets released by another bullet appear one step after they were
 * requested.
 */
#include <gtest/gtest.h>

#include "tests/battle/bullets/BulletKindsTestSupport.h"

namespace {

using namespace bullet_kinds_test;

TEST_F(BulletKindsTest, FrozenBitAimsAtTheHighestHpEnemyOrTheOrigin) {
  // The rise starts at 50 + 10 = 60 and gains first_distance 20, ending at 80. The speed curve is
  // flat at 1, so a dart step covers the full add_speed of 2: 80 becomes 78.
  const json fields = {{"first_y_hosei", 10},
                       {"first_frame", 2},
                       {"first_distance", 20},
                       {"first_curve", Line(0, 0, 1, 1)},
                       {"stop_frame", 1},
                       {"add_speed", 2},
                       {"add_speed_curve", Line(0, 1, 1, 1)},
                       {"add_speed_frame", 10}};
  auto* b = Make<game::FrozenBitBullet>("FrozenBitBullet", fields, 0, 50);
  EXPECT_FLOAT_EQ(b->StartY(), 60);
  EXPECT_EQ(b->TargetPos(), (engine::Vec3{0, 0, 0}));
  EXPECT_FLOAT_EQ(b->TargetAngle(), -90);  // from (0, 80) down to the origin
  w->RunFixedSteps(1 + 2 + 1);             // live, the rise, then at its top
  EXPECT_FLOAT_EQ(b->y, 80);
  w->RunFixedSteps(1 + 1 + 1);  // wait, then the first dart
  EXPECT_FLOAT_EQ(b->y, 78);
  // Once retired, this bullet waits in the factory and the next Make of the same id takes it
  // again, so its old target at the origin has to be replaced.
  Retire(b);

  w.Add<game::BattleEnemyManager>("Enemies");
  w.SetTable("MstEnemy", json::array({{{"mst_id", 1}}}));
  auto enemy = [&](float x, float y, int hp) {
    auto* e = w.Add<game::EnemyObject>("enemy");
    e->mst_id = 1;
    // Init comes first so that the place and HP given here are the values that stand.
    e->Init(game::MstBattleEnemyTable{}, 0, nullptr);
    e->x = x;
    e->y = y;
    e->HP = hp;
    return e;
  };
  enemy(100, 0, 50);
  game::EnemyObject* strong = enemy(-100, 100, 80);
  enemy(0, -100, 80);  // as strong, but later
  auto* aimed = Make<game::FrozenBitBullet>("FrozenBitBullet", fields, 0, 50);
  // No step has run since Make, so the target is already chosen when the bullet is created. The 50
  // HP enemy loses to both others, and of the two with 80 the earlier one wins.
  EXPECT_EQ(aimed->TargetPos(), strong->GetPosition());
}

TEST_F(BulletKindsTest, WaitAndFallLandsOnItsTwentyFifthFallingStepOnce) {
  int landings = 0;
  auto* b =
      Make<game::WaitAndFallBullet>("WaitAndFallBullet", {{"scale_curve", Line(0, 0.5f, 1, 1)}}, 0, 0, 10);
  EXPECT_FLOAT_EQ(b->scaleX, 0.5f);
  b->SetWaitFrame(4);
  b->SetOnFallFinish([&landings] { ++landings; });
  w->RunFixedSteps(1 + 4);  // live, then the wait
  EXPECT_FLOAT_EQ(b->high, 10);
  int falling = 0;
  // The limit of 100 ends the loop if the bullet never lands, and the count below then fails
  // instead of the test hanging.
  while (b->state == State::CONTROLABLE && falling < 100) {
    w->RunFixedSteps(1);
    ++falling;
  }
  EXPECT_EQ(falling, 25);
  EXPECT_EQ(b->high, 0);
  EXPECT_EQ(landings, 1);
  // The callback is kept for the next life and runs once per landing.
  Retire(b);
  // The template exists already, so the empty fields change nothing. Falling from 1 instead of 10,
  // the bullet lands within these 15 steps, where the first life took 1 + 4 + 25 = 30.
  Make<game::WaitAndFallBullet>("WaitAndFallBullet", {}, 0, 0, 1);
  w->RunFixedSteps(1 + 4 + 10);
  EXPECT_EQ(landings, 2);
  // Further steps after the landing must not run the callback again.
  w->RunFixedSteps(5);
  EXPECT_EQ(landings, 2);
}

TEST_F(BulletKindsTest, SpearReleasesItsBulletAtItsDestination) {
  auto* b = Make<game::SpearBullet>("SpearBullet",
                                    {{"create_bullet_id", kChild},
                                     {"destination_frame", 10},
                                     {"higher_curve", Line(0, 0, 1, 1)},
                                     {"max_height", 100}},
                                    0, 0);
  b->SetDirection(game::EnemyDirection::RIGHT);
  b->SetDestination(100, 50);
  w->RunFixedSteps(1 + 5);  // live, then half way
  // The first moving step works with frameCount 0, so after five of them the flight is at 4/10: x
  // is 100 * 0.4 = 40, the height is 100 * 0.4 = 40 and the rotation is 90 - 72 = 18.
  EXPECT_FLOAT_EQ(b->x, 40);
  EXPECT_FLOAT_EQ(b->high, 40);
  EXPECT_FLOAT_EQ(b->rot, 90 - 180 * 0.4f);
  w->RunFixedSteps(5);
  // Ten moving steps have brought the flight to 9/10 only, so the spear still flies and has
  // released nothing.
  EXPECT_EQ(b->state, State::CONTROLABLE);
  EXPECT_TRUE(Children().empty());
  w->RunFixedSteps(1);  // frameCount reaches destination_frame
  EXPECT_EQ(b->state, State::END);
  EXPECT_FLOAT_EQ(b->x, 100);
  EXPECT_FLOAT_EQ(b->y, 50);
  w->RunFixedSteps(1);
  ASSERT_EQ(Children().size(), 1u);
  EXPECT_FLOAT_EQ(Children()[0]->x, 100);
  // The spear's height curve rises towards its end, yet the released bullet starts on the ground.
  EXPECT_EQ(Children()[0]->high, 0);
}

TEST_F(BulletKindsTest, SatelliteCirclesItsStart) {
  // With equal distances the radius stays 50, and 4 frames a round make a quarter turn per step.
  // The first_speed of 9 must not show: the bullet keeps to the circle around (10, 10) instead of
  // flying off.
  auto* b = Make<game::SatelliteBullet>("SatelliteBullet",
                                        {{"satellite_frame", 4},
                                         {"min_distance", 50},
                                         {"max_distance", 50},
                                         {"move_direction", -1},
                                         {"start_angle", 90},
                                         {"first_speed", 9.0}},
                                        10, 10);
  w->RunFixedSteps(1);
  const float expected[][2] = {{10, 60}, {60, 10}, {10, -40}, {-40, 10}};  // clockwise from the top
  for (const auto& p : expected) {
    w->RunFixedSteps(1);
    EXPECT_NEAR(b->x, p[0], 1e-3);
    EXPECT_NEAR(b->y, p[1], 1e-3);
  }
}

// A length of 0 counts its phase as done: every kind stays on finite numbers.
TEST_F(BulletKindsTest, ZeroLengthsCountTheirPhaseAsDone) {
  struct Case {
    const char* type;
    json fields;
  };
  const Case cases[] = {
      {"SatelliteBullet", {{"satellite_frame", 0}, {"min_distance", 10}, {"max_distance", 20}}},
      {"SpearBullet", {{"destination_frame", 0}, {"create_bullet_id", kChild}}},
      {"DropBullet", {{"drop_frame", 0}, {"drop_height", 10}, {"drop_curve", Line(0, 0, 1, 1)}}},
      {"JumpingBullet", {{"renga_hop_frame", 0}, {"hop_hight", 10}, {"renga_hop_curve", Line(0, 0, 1, 1)}}},
      {"StopAndGotoTargetBullet",
       {{"first_frame", 0}, {"stop_frame", 0}, {"add_speed_frame", 0}, {"add_speed", 1}}},
      {"FrozenBitBullet", {{"first_frame", 0}, {"stop_frame", 0}, {"add_speed_frame", 0}, {"add_speed", 1}}},
      {"SunBullet", {{"create_interval", 0}, {"create_bullet_id", kChild}}},
  };
  // Each case needs an id of its own because a template is made only once per id. The ids from
  // kZero on also have a residualFrame of 0, so the lifetime is a zero length too.
  int id = kZero;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto* b = Make<CommonBullet>(c.type, c.fields, 5, 5, 0, id++);
    w->RunFixedSteps(3);
    // A division by a length of 0 would leave an infinity or a NaN in one of these fields.
    EXPECT_TRUE(std::isfinite(b->x) && std::isfinite(b->y) && std::isfinite(b->high) &&
                std::isfinite(b->scaleX));
  }
  // A spear of no flight releases at once, where it was thrown.
  EXPECT_FALSE(Children().empty());
}

TEST_F(BulletKindsTest, RandomDrawsStayInTheirRanges) {
  const json variants = json::array({{{"name", "A"}}, {{"name", "B"}}, {{"name", "C"}}});
  auto* rock = Make<game::BrokenRockBullet>("BrokenRockBullet", {{"sprites", {"A", "B", "C"}}}, 0, 0, 0,
                                            kKind, variants);
  std::set<int> shown;
  for (int life = 0; life < 200; ++life) {
    int active = 0;
    // The three sprites are alternatives: each life shows exactly one and has to switch off the
    // one shown before.
    for (const auto& ref : rock->sprites) active += ref.Get() != nullptr && ref.Get()->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
    shown.insert(rock->SpriteIndex());
    EXPECT_GE(rock->JumpHigh(), 8);
    EXPECT_LE(rock->JumpHigh(), 50);
    EXPECT_GE(rock->Speed(), 2);
    EXPECT_LE(rock->Speed(), 7);
    // The spin may go either way, so the range is checked on its size; a spin slower than 0.25 is
    // never drawn.
    EXPECT_GE(std::fabs(rock->AddRotate()), 0.25f);
    EXPECT_LE(std::fabs(rock->AddRotate()), 3);
    EXPECT_GE(rock->JumpFrame(), 30);
    // The upper end is excluded here, unlike the ranges above: 119 is the largest frame count
    // allowed.
    EXPECT_LT(rock->JumpFrame(), 120);
    EXPECT_GE(rock->Degree(), 0);
    EXPECT_LE(rock->Degree(), 360);
    Retire(rock);
    // The result can be dropped because the factory hands out the bullet just retired: rock stays
    // the object under test and gets new draws for its next life.
    Make<game::BrokenRockBullet>("BrokenRockBullet", {});
  }
  // With 200 lives every sprite should have come up, and the seed set in SetUp makes the draws
  // repeat from run to run.
  EXPECT_EQ(shown, (std::set<int>{0, 1, 2}));
}

}  // namespace
