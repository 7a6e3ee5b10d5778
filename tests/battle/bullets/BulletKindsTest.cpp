#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/battle/bullets/BrokenRockBullet.h"
#include "game/battle/bullets/CurveBullet.h"
#include "game/battle/bullets/DivisionBullet.h"
#include "game/battle/bullets/DropBullet.h"
#include "game/battle/bullets/FrozenBitBullet.h"
#include "game/battle/bullets/JumpingBullet.h"
#include "game/battle/bullets/RefrectBullet.h"
#include "game/battle/bullets/SatelliteBullet.h"
#include "game/battle/bullets/SpearBullet.h"
#include "game/battle/bullets/StopAndGotoTargetBullet.h"
#include "game/battle/bullets/SunBullet.h"
#include "game/battle/bullets/WaitAndFallBullet.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "tests/battle/BattleTestWorld.h"

using battle_test::AttackRow;
using battle_test::BattleWorld;
using game::BulletObject;
using game::CommonBullet;
using nlohmann::json;

namespace {

constexpr int kKind = 500;   // the kind under test
constexpr int kChild = 501;  // what it releases: a plain moving bullet
using State = BulletObject::BulletObjectState;

// A straight designer curve from (t0, v0) to (t1, v1), as templates write it.
json Line(float t0, float v0, float t1, float v1) {
  const float slope = (v1 - v0) / (t1 - t0);
  return json::array({json::array({t0, v0, slope, slope}), json::array({t1, v1, slope, slope})});
}

// A seeded bullet system. Each case makes its kind's template under an id
// of its own: kKind + n lives 400 steps, kZero + n no step at all.
constexpr int kZero = 700;
class BulletKindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w->random().Seed(20);
    json rows = json::array({AttackRow(kChild, {{"residualFrame", 400}})});
    for (int i = 0; i < 20; ++i) {
      rows.push_back(AttackRow(kKind + 10 + i, {{"residualFrame", 400}}));
      rows.push_back(AttackRow(kZero + i, {{"residualFrame", 0}}));
    }
    rows.push_back(AttackRow(kKind, {{"residualFrame", 2000}}));
    w.SetTable("MstAttack", rows);
    w.AddBulletSystem({kChild});
  }
  // A started bullet of the kind; the template is made on the id's first use.
  template <class T>
  T* Make(const std::string& type, json fields, float x = 0, float y = 0, float high = 0, int id = kKind,
          json children = json::array()) {
    if (!added_.contains(id)) {
      json component = {{"type", type}};
      for (auto& [k, v] : fields.items()) component[k] = v;
      auto tmpl = std::make_shared<engine::Template>();
      tmpl->path = "test/" + type + std::to_string(id);
      tmpl->tree = {{"name", type}, {"components", json::array({component})}, {"children", children}};
      EXPECT_TRUE(w.factory->AddTemplate(id, tmpl));
      added_.insert(id);
    }
    BulletObject* b = w.factory->Create(id, x, y, high, nullptr, nullptr, 0);
    auto* kind = dynamic_cast<T*>(b);
    EXPECT_NE(kind, nullptr) << type;
    return kind;
  }
  // The released bullets alive now, oldest first.
  std::vector<CommonBullet*> Children() {
    std::vector<CommonBullet*> out;
    for (const auto& ref : w.manager->BulletList())
      if (auto* b = dynamic_cast<CommonBullet*>(ref.Get()); b != nullptr && b->mst_id == kChild)
        out.push_back(b);
    return out;
  }
  // Ends a bullet and lets it go back to the factory.
  void Retire(BulletObject* b) {
    b->Dispose();
    w->RunFixedSteps(1);
    ASSERT_EQ(b->state, State::NONE);
  }

  BattleWorld w;
  std::set<int> added_;
};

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
  for (; steps < 400 && b->RefrectCount() == 2; ++steps) w->RunFixedSteps(1);
  EXPECT_EQ(steps, 301);
  EXPECT_EQ(b->RefrectCount(), 4);
  EXPECT_NEAR(b->AddX(), 2, 1e-4);
  // Spent: it flies through the walls.
  w->RunFixedSteps(302);
  EXPECT_GT(b->x, 300);
  EXPECT_EQ(b->RefrectCount(), 4);
}

TEST_F(BulletKindsTest, ReusedRefrectBulletWithoutASpeedStandsStill) {
  auto* b = Make<game::RefrectBullet>("RefrectBullet", {}, 0, 0);
  b->SetFirstSpeed(5);
  b->SetFirstDegree(0);
  w->RunFixedSteps(3);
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
  for (int i = 0; i < 18; ++i) EXPECT_FLOAT_EQ(headings[i], -5.0f * (i + 1)) << i;  // clockwise
  EXPECT_FLOAT_EQ(headings[18], -90);
  EXPECT_FLOAT_EQ(headings[19], -90);
  // An override holds for the next life only.
  Retire(b);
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
    ASSERT_EQ(children.size(), static_cast<std::size_t>(std::max(c.num, 0)));
    for (int i = 0; i < c.num; ++i) {
      EXPECT_FLOAT_EQ(children[i]->Degree(),
                      c.base + static_cast<float>(i) * 360.0f / static_cast<float>(c.num));
      EXPECT_FLOAT_EQ(children[i]->Speed(), 1.5f);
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
      const int count = b->frameCount;
      w->RunFixedSteps(1);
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
  EXPECT_EQ(speeds, (std::vector<float>{2, 1.5f, 1, 0.5f}));
  w->RunFixedSteps(1);  // the slowing is over
  EXPECT_EQ(b->GetSAGTState(), game::StopAndGotoTargetBullet::SAGTBulletState::Wait);
  EXPECT_EQ(b->Speed(), 0);
  const float stopped_at = b->x;
  w->RunFixedSteps(3);  // two steps of waiting, then the turn
  EXPECT_EQ(b->GetSAGTState(), game::StopAndGotoTargetBullet::SAGTBulletState::Attack);
  EXPECT_FLOAT_EQ(b->x, stopped_at);
  EXPECT_FLOAT_EQ(b->Degree(), 180);
  w->RunFixedSteps(1);  // a zero-length speed-up is at its curve's end at once
  EXPECT_FLOAT_EQ(b->Speed(), 3);
  EXPECT_FLOAT_EQ(b->x, stopped_at - 3);
}

TEST_F(BulletKindsTest, FrozenBitAimsAtTheHighestHpEnemyOrTheOrigin) {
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
  Retire(b);

  w.Add<game::BattleEnemyManager>("Enemies");
  w.SetTable("MstEnemy", json::array({{{"mst_id", 1}}}));
  auto enemy = [&](float x, float y, int hp) {
    auto* e = w.Add<game::EnemyObject>("enemy");
    e->mst_id = 1;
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
  while (b->state == State::CONTROLABLE && falling < 100) {
    w->RunFixedSteps(1);
    ++falling;
  }
  EXPECT_EQ(falling, 25);
  EXPECT_EQ(b->high, 0);
  EXPECT_EQ(landings, 1);
  // The callback is kept for the next life and runs once per landing.
  Retire(b);
  Make<game::WaitAndFallBullet>("WaitAndFallBullet", {}, 0, 0, 1);
  w->RunFixedSteps(1 + 4 + 10);
  EXPECT_EQ(landings, 2);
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
  EXPECT_FLOAT_EQ(b->x, 40);
  EXPECT_FLOAT_EQ(b->high, 40);
  EXPECT_FLOAT_EQ(b->rot, 90 - 180 * 0.4f);
  w->RunFixedSteps(5);
  EXPECT_EQ(b->state, State::CONTROLABLE);
  EXPECT_TRUE(Children().empty());
  w->RunFixedSteps(1);  // frameCount reaches destination_frame
  EXPECT_EQ(b->state, State::END);
  EXPECT_FLOAT_EQ(b->x, 100);
  EXPECT_FLOAT_EQ(b->y, 50);
  w->RunFixedSteps(1);
  ASSERT_EQ(Children().size(), 1u);
  EXPECT_FLOAT_EQ(Children()[0]->x, 100);
  EXPECT_EQ(Children()[0]->high, 0);
}

TEST_F(BulletKindsTest, SatelliteCirclesItsStart) {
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
  int id = kZero;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto* b = Make<CommonBullet>(c.type, c.fields, 5, 5, 0, id++);
    w->RunFixedSteps(3);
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
    for (const auto& ref : rock->sprites) active += ref.Get() != nullptr && ref.Get()->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
    shown.insert(rock->SpriteIndex());
    EXPECT_GE(rock->JumpHigh(), 8);
    EXPECT_LE(rock->JumpHigh(), 50);
    EXPECT_GE(rock->Speed(), 2);
    EXPECT_LE(rock->Speed(), 7);
    EXPECT_GE(std::fabs(rock->AddRotate()), 0.25f);
    EXPECT_LE(std::fabs(rock->AddRotate()), 3);
    EXPECT_GE(rock->JumpFrame(), 30);
    EXPECT_LT(rock->JumpFrame(), 120);
    EXPECT_GE(rock->Degree(), 0);
    EXPECT_LE(rock->Degree(), 360);
    Retire(rock);
    Make<game::BrokenRockBullet>("BrokenRockBullet", {});
  }
  EXPECT_EQ(shown, (std::set<int>{0, 1, 2}));
}

}  // namespace
