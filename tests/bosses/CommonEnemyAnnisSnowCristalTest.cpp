#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/SceneObject.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/bosses/BossKit.h"
#include "game/bosses/CommonEnemyAnnisSnowCristal.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/ZakoLifeGauge.h"
#include "tests/bosses/BossTestSupport.h"

using game::CommonEnemyAnnisSnowCristal;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

constexpr int kSnowArea = 20101;
constexpr int kCrystal = 101128;
constexpr int kShard = 162001;

// The snow area's pooled crystal, set up as its parent's callback does;
// the steps of its growth are run, so the next step is its count 0.
class SnowCrystalTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(t.Ready()); }
  CommonEnemyAnnisSnowCristal* Crystal(const std::function<void(CommonEnemyAnnisSnowCristal&)>& setup,
                                       bool grow = true) {
    auto* c = t.Spawn<CommonEnemyAnnisSnowCristal>(kCrystal, 100, 100);
    if (c == nullptr) return nullptr;
    setup(*c);
    t.Step();
    if (grow && t.StepUntil([c] { return c->state == EState::CONTROLABLE; }, 60) == -1) return nullptr;
    return c;
  }
  int Kills(int id) {
    const int* n = game::BattleEnemyManager::Instance(*t.b.world)->EnemyDeadCountList().Find(id);
    return n == nullptr ? 0 : *n;
  }
  static bool GaugeShown(const game::EnemyObject* e) {
    const auto* g = dynamic_cast<const game::ZakoLifeGauge*>(e->HPGauge());
    if (g == nullptr) return false;
    const engine::SceneObject* node = g->disp_root.Get() != nullptr ? g->disp_root.Get() : &g->object();
    return node->LocalScale().x != 0.0f;
  }
  boss_test::BossBattle t{kSnowArea};
};

// A burst comes on counts 149, 299, ... and only while the crystal lies
// strictly inside ±350: one flying in from below fires first once inside
// (on 299 it stands exactly on -350: not yet); one on the edge never fires.
TEST_F(SnowCrystalTest, BurstsEveryAttackDurationOnlyStrictlyInsideTheField) {
  struct Case {
    const char* name;
    float x, y, degree, speed;
    std::vector<int> bursts;
  };
  for (const Case& c :
       {Case{"standing", 0, 0, 0, 0, {149, 299, 449, 599}}, Case{"entering late", 0, -650, 90, 1, {449, 599}},
        Case{"on the edge", 350, 0, 0, 0, {}}}) {
    SCOPED_TRACE(c.name);
    CommonEnemyAnnisSnowCristal* k = Crystal([&](CommonEnemyAnnisSnowCristal& s) {
      s.SetPosition(c.x, c.y);
      s.SetDegree(c.degree);
      s.SetSpeed(c.speed);
    });
    ASSERT_NE(k, nullptr);
    EXPECT_FALSE(GaugeShown(k));
    std::vector<int> bursts;
    for (int count = 0; count < 600; ++count) {
      ASSERT_EQ(k->ActionCnt(), count);
      t.Step();
      const auto shards = t.Queued(kShard);
      if (shards.empty()) continue;
      bursts.push_back(count);
      EXPECT_EQ(static_cast<int>(shards.size()), k->attack_length);
      for (const auto& r : shards) {
        EXPECT_FLOAT_EQ(r.x, k->x);
        EXPECT_FLOAT_EQ(r.y, k->y);
        EXPECT_EQ(r.author.Get(), k);
        EXPECT_EQ(r.forceUniqueID, 0);
      }
    }
    EXPECT_EQ(bursts, c.bursts);
    game::boss_kit::DestroyChild(*t.b.world, {kCrystal});
    t.Step(2);
  }
}

// The burst's bullets start at the spin of the burst step, 360 / n degrees
// apart by an integer step (51 for 7), at bullet_speed, turning 1 a step;
// the rotate node carries the spin in world terms.
TEST_F(SnowCrystalTest, ABurstSpreadsFromTheSpinByTheIntegerStep) {
  struct Case {
    int length;
    int step;
  };
  for (const Case& c : {Case{7, 51}, Case{8, 45}}) {
    SCOPED_TRACE(c.length);
    CommonEnemyAnnisSnowCristal* k = Crystal([&](CommonEnemyAnnisSnowCristal& s) {
      s.SetPosition(0, 0);
      s.SetSpeed(0);
      s.SetAddRotate(2);
      s.attack_length = c.length;
    });
    ASSERT_NE(k, nullptr);
    t.b.NewBullets(kShard);
    t.Step(150);
    ASSERT_EQ(static_cast<int>(t.Queued(kShard).size()), c.length);
    const float spin = 2.0f * 150;
    EXPECT_FLOAT_EQ(k->Rotate(), spin);
    EXPECT_NEAR(k->rotate.Get()->WorldRotation(), spin, 1e-3f);
    t.Step();
    std::vector<game::CommonBullet*> shards = t.b.NewBullets(kShard);
    ASSERT_EQ(static_cast<int>(shards.size()), c.length);
    for (int i = 0; i < c.length; ++i) {
      EXPECT_FLOAT_EQ(shards[i]->first_degree, spin + static_cast<float>(c.step * i)) << i;
      EXPECT_FLOAT_EQ(shards[i]->first_speed, k->bullet_speed);
      EXPECT_FLOAT_EQ(shards[i]->AddRotate(), 1);
    }
    game::boss_kit::DestroyChild(*t.b.world, {kCrystal});
    t.Step(2);
  }
}

// A route runs its segments by their durations along its curve; on the step
// a segment ends the crystal stands. After the route it flies on with the
// last segment's velocity, held as a negative speed along the opposite
// direction; after a vertical last segment it stays at the route's end.
TEST_F(SnowCrystalTest, AfterItsRouteItFliesOnAlongTheLastSegment) {
  struct Case {
    const char* name;
    std::vector<engine::Vec2> points;
    float vx, vy;  // per step after the route
  };
  for (const Case& c :
       {Case{"slanted", {{50, 0}, {110, 30}}, 3, 1.5f}, Case{"vertical", {{50, 0}, {50, -60}}, 0, 0}}) {
    SCOPED_TRACE(c.name);
    CommonEnemyAnnisSnowCristal* k = Crystal([&](CommonEnemyAnnisSnowCristal& s) {
      s.SetPosition(-20, 10);
      s.SetRoot(c.points, {10, 20}, engine::Curve::Linear(0, 0, 1, 1));
    });
    ASSERT_NE(k, nullptr);
    t.Step(5);
    EXPECT_FLOAT_EQ(k->x, -20 + 70.0f * 4 / 10) << "step 4 of the first segment";
    EXPECT_FLOAT_EQ(k->y, 10 - 10.0f * 4 / 10);
    t.Step(5);
    t.Step();
    EXPECT_EQ(k->RoutePhase(), 1);
    EXPECT_FLOAT_EQ(k->x, -20 + 70.0f * 9 / 10) << "it stands on the step the segment ends";
    t.Step(20);
    EXPECT_FLOAT_EQ(k->x, c.points[0].x + (c.points[1].x - c.points[0].x) * 19 / 20);
    t.Step();
    EXPECT_FALSE(k->HasRoute());
    if (c.vx != 0) {
      EXPECT_LT(k->Speed(), 0.0f);
    } else {
      EXPECT_FLOAT_EQ(k->Speed(), 0.0f);
    }
    const float x0 = k->x, y0 = k->y;
    t.Step(10);
    EXPECT_NEAR(k->x, x0 + 10 * c.vx, 1e-3f);
    EXPECT_NEAR(k->y, y0 + 10 * c.vy, 1e-3f);
    EXPECT_EQ(k->state, EState::CONTROLABLE);
    game::boss_kit::DestroyChild(*t.b.world, {kCrystal});
    t.Step(2);
  }
}

// Outside ±1000 the crystal ends with no kill and its gauge closed, on
// straight flight and after a route whose segment of 0 steps takes one (its
// velocity would divide by 0 and the crystal would never leave).
TEST_F(SnowCrystalTest, LeavingTheSceneEndsItWithoutAKill) {
  struct Case {
    const char* name;
    std::function<void(CommonEnemyAnnisSnowCristal&)> setup;
    int steps;
  };
  const std::vector<Case> cases{{"straight",
                                 [](CommonEnemyAnnisSnowCristal& s) {
                                   s.SetPosition(0, 900);
                                   s.SetDegree(90);
                                   s.SetSpeed(10);
                                 },
                                 10},
                                {"a route of 0 steps",
                                 [](CommonEnemyAnnisSnowCristal& s) {
                                   s.SetPosition(0, 0);
                                   s.SetRoot({{-100, 0}}, {0}, engine::Curve::Linear(0, 0, 1, 1));
                                 },
                                 // the segment's step and its end, then 100 a step to -1000
                                 2 + 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommonEnemyAnnisSnowCristal* k = Crystal(c.setup);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(t.StepUntil([k] { return k->state == EState::END; }, 100), c.steps);
    EXPECT_TRUE(k->IsOutOfScene());
    EXPECT_EQ(k->HPGauge(), nullptr) << "the gauge is closed";
    EXPECT_EQ(Kills(kCrystal), 0);
    t.Step(2);
  }
}

// Cleared by its parent while it still grows in, it stays dead with one
// kill: its growth's end does not bring it back.
TEST_F(SnowCrystalTest, KilledWhileGrowingItStaysDead) {
  CommonEnemyAnnisSnowCristal* k = Crystal(
      [](CommonEnemyAnnisSnowCristal& s) {
        s.SetPosition(0, 0);
        s.SetSpeed(0);
      },
      false);
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(k->state, EState::APPEAR);
  game::boss_kit::DestroyChild(*t.b.world, {kCrystal});
  t.Step(60);
  EXPECT_NE(k->state, EState::CONTROLABLE);
  EXPECT_EQ(Kills(kCrystal), 1);
}

}  // namespace
