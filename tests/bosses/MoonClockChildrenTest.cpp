#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "game/bosses/BossKit.h"
#include "game/bosses/CommonEnemyAppleSpear.h"
#include "game/bosses/CommonEnemyWarpMachine.h"
#include "game/enemies/BattleEnemyManager.h"
#include "tests/bosses/BossTestSupport.h"

using game::CommonEnemyAppleSpear;
using game::CommonEnemyWarpMachine;
using Mode = game::CommonEnemyAppleSpear::ActionMode;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

constexpr int kSpear = 100156;
constexpr int kMachine = 100157;
constexpr int kTrail = 120707;
constexpr int kWarpFlash = 120502;
constexpr int kMoonArea = 30104;

struct Throw {
  Mode mode = Mode::Normal;
  float x = 0, y = 0, degree = 0, speed = 0;
  int wait = 0;
  bool targeted = true;
};

// The spear and the warp machine of the moon area's pooled templates, with
// the familiar on tile (0, 0): its tile point is (0, 25).
class MoonClockChildrenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.Ready());
    t.b.FamiliarAt(0, 0);
  }
  // A spear set up as its thrower's callback does; its first step runs the set-up.
  CommonEnemyAppleSpear* Thrown(const Throw& th) {
    auto* s = t.Spawn<CommonEnemyAppleSpear>(kSpear, 0, -10);
    if (s == nullptr) return nullptr;
    s->SetPosition(th.x, th.y);
    s->SetDegree(th.degree);
    s->SetFirstSpeed(th.speed);
    s->SetMode(th.mode);
    s->SetWait(th.wait);
    s->SetTarget(th.targeted ? t.b.familiar : nullptr);
    t.Step();
    return s;
  }
  int Kills(int id) {
    const int* n = game::BattleEnemyManager::Instance(*t.b.world)->EnemyDeadCountList().Find(id);
    return n == nullptr ? 0 : *n;
  }
  // Steps through the dash: each step leaves one trail bullet with the
  // spear's own id where the spear is; the spear leaves outside ±1000
  // through a vanish. The steps taken, -1 past the limit.
  int DashesOff(CommonEnemyAppleSpear* s, int limit = 3000) {
    for (int i = 1; i <= limit; ++i) {
      const float speed = s->Speed();
      t.Step();
      const auto trail = t.Queued(kTrail);
      EXPECT_EQ(trail.size(), 1u) << "dash step " << i;
      if (trail.size() != 1u) return -1;
      EXPECT_EQ(trail[0].forceUniqueID, s->uniqueID);
      EXPECT_FLOAT_EQ(trail[0].x, s->x);
      EXPECT_FLOAT_EQ(trail[0].y, s->y);
      EXPECT_FLOAT_EQ(s->Speed(), speed * s->NormalSecondMultipleSpeed);
      if (s->state == EState::END) {
        EXPECT_TRUE(s->IsOutOfScene());
        EXPECT_EQ(s->HPGauge(), nullptr) << "the gauge is closed";
        EXPECT_EQ(Kills(kSpear), 0) << "a vanish is no kill";
        return i;
      }
      EXPECT_FALSE(s->IsOutOfScene());
    }
    return -1;
  }
  boss_test::BossBattle t{kMoonArea};
};

TEST(AppleSpearDegree, TheNearestDegreeNeverTurnsMoreThanHalfACircle) {
  struct Case {
    float target, now, nearest;
  };
  for (const Case& c : {Case{-170, 170, 190}, Case{170, -170, -190}, Case{-90, 100, 270},
                        Case{90, -100, -270}, Case{10, 20, 10}, Case{-10, 170, -10}, Case{180, 0, 180}})
    EXPECT_FLOAT_EQ(CommonEnemyAppleSpear::GetNearestDegree(c.target, c.now), c.nearest)
        << c.target << " from " << c.now;
}

// Normal and Funnel1 run one course: braking by 0.98 until at or below 0.1
// (then 0), the hold, the aim at the familiar by the nearest degree (here
// from 170 toward about -170: 190, not -170), the 60-step turn and the dash.
TEST_F(MoonClockChildrenTest, NormalAndFunnel1BrakeHoldTurnTheShortWayAndDashOff) {
  for (Mode mode : {Mode::Normal, Mode::Funnel1}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // The familiar's point lies at about -170 degrees from the start.
    CommonEnemyAppleSpear* s = Thrown({mode, 300, 78, 170, 0.5f, 12});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->state, EState::CONTROLABLE) << "no appear animation";
    EXPECT_FLOAT_EQ(s->x, 300);
    EXPECT_FLOAT_EQ(s->y, 78);
    int braking = 0;
    while (s->ActionPhase() == 0 && braking < 400) {
      const float speed = s->Speed();
      const float bx = s->x;
      t.Step();
      ++braking;
      EXPECT_NEAR(s->x, bx + std::cos(170 * 3.14159265f / 180) * speed, 1e-3f);
      if (s->ActionPhase() == 0) {
        EXPECT_FLOAT_EQ(s->Speed(), speed * 0.98f);
        EXPECT_GT(s->Speed(), 0.1f);
      } else {
        EXPECT_LE(speed * 0.98f, 0.1f);
        EXPECT_EQ(s->Speed(), 0.0f);
      }
    }
    ASSERT_EQ(s->ActionPhase(), 1);
    const int hold = t.StepUntil([s] { return s->ActionPhase() != 1; }, 100);
    EXPECT_EQ(hold, 12 + 1) << "counts 0 to the wait, ending on the wait";
    EXPECT_FLOAT_EQ(s->Speed(), 0.1f);
    t.Step();
    ASSERT_EQ(s->ActionPhase(), 3);
    EXPECT_GT(s->TargetDegree(), 180.0f);
    EXPECT_LT(s->TargetDegree(), 200.0f);
    const float aim = std::atan2(25 - s->y, 0 - s->x) * 57.29578f;
    EXPECT_NEAR(s->TargetDegree(), aim + 360, 1e-3f);
    const int turn = t.StepUntil([s] { return s->ActionPhase() != 3; }, 100);
    EXPECT_EQ(turn, 61);
    EXPECT_FLOAT_EQ(s->Degree(), s->TargetDegree());
    EXPECT_FLOAT_EQ(s->rotate.Get()->LocalRotation(), s->TargetDegree());
    EXPECT_NE(DashesOff(s), -1);
    EXPECT_LT(s->x, -999.0f) << "off the left side, toward the familiar";
  }
}

// Funnel2: with no attack delay the delay ends on its first step; five stabs
// of 60 steps, 375 counted steps and the one that ends the phase; each stab
// out reaches the familiar's point, read anew, and leaves one bullet there.
TEST_F(MoonClockChildrenTest, Funnel2StabsAtTheFamiliarWhereverItStands) {
  CommonEnemyAppleSpear* s = Thrown({Mode::Funnel2, 0, -300, 90, 0.5f, 5});
  ASSERT_NE(s, nullptr);
  s->SetDestPos(200, 25);
  s->SetAttackDelay(0);
  ASSERT_NE(t.StepUntil([s] { return s->ActionPhase() == 3; }, 500), -1);
  EXPECT_FLOAT_EQ(s->x, 200);
  EXPECT_FLOAT_EQ(s->y, 25);
  EXPECT_FLOAT_EQ(s->Degree(), 180) << "facing the familiar";
  t.Step();
  EXPECT_EQ(s->ActionPhase(), 4) << "a delay of 0 ends on its first step";
  std::vector<std::pair<float, float>> stabs;
  int steps = 0;
  while (s->ActionPhase() == 4 && steps < 1000) {
    // The familiar moves one tile right before the third stab.
    if (steps == 120) t.b.FamiliarAt(1, 0);
    t.Step();
    ++steps;
    for (const auto& r : t.Queued(kTrail)) {
      EXPECT_EQ(r.forceUniqueID, s->uniqueID);
      stabs.emplace_back(r.x, r.y);
      EXPECT_FLOAT_EQ(s->x, r.x);
    }
  }
  EXPECT_EQ(steps, 375 + 1);
  const std::vector<std::pair<float, float>> expected{{0, 25}, {0, 25}, {50, 25}, {50, 25}, {50, 25}};
  EXPECT_EQ(stabs, expected);
  // The way back ends on its 29th of 30 steps, short of the point.
  EXPECT_FLOAT_EQ(s->x, 50 + 150.0f * 29 / 30);
  t.Step();
  EXPECT_EQ(s->ActionPhase(), 6);
  EXPECT_FLOAT_EQ(s->Speed(), 0.1f);
  EXPECT_NE(DashesOff(s), -1);
}

// Without a familiar a course keeps the last point it read, its own
// position when it read none: the orbit circles the start point, holds and
// still ends in its dash.
TEST_F(MoonClockChildrenTest, ACircleWithNoFamiliarOrbitsItsStartAndStillDashesOff) {
  CommonEnemyAppleSpear* s = Thrown({Mode::Circle, 300, 0, 0, 3, 0, false});
  ASSERT_NE(s, nullptr);
  s->SetDistance(100);
  s->SetPositionDegree(0);
  for (int i = 0; i < 600; ++i) {
    t.Step();
    ASSERT_EQ(s->ActionPhase(), 0) << "orbit step " << i;
    EXPECT_NEAR(std::hypot(s->x - 300, s->y), 100, 1e-2f);
  }
  const int rest = t.StepUntil([s] { return s->ActionPhase() == 2; }, 200);
  EXPECT_EQ(rest, 1 + 61) << "the orbit's end step and the 60-step hold";
  EXPECT_FLOAT_EQ(s->Speed(), 0.1f);
  EXPECT_NE(DashesOff(s), -1);
}

// Past its lifetime, counted from its first step, a machine leaves with the
// warp flash on its tile point: no kill, no callback, the familiar stays.
TEST_F(MoonClockChildrenTest, AMachineOutlivingItsLifetimeVanishesWithTheWarpFlash) {
  auto* m = t.Spawn<CommonEnemyWarpMachine>(kMachine, 2, 3);
  ASSERT_NE(m, nullptr);
  m->SetLifeTime(40);
  int called = 0;
  m->SetOnDeadCallback([&called](int, int) { ++called; });
  const int steps = t.StepUntil([m] { return m->state == EState::END; }, 200);
  EXPECT_EQ(steps, 40 + 1);
  const auto flash = t.Queued(kWarpFlash);
  ASSERT_EQ(flash.size(), 1u);
  EXPECT_FLOAT_EQ(flash[0].x, 100);
  EXPECT_FLOAT_EQ(flash[0].y, 175);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(Kills(kMachine), 0);
  EXPECT_EQ(m->HPGauge(), nullptr);
  EXPECT_EQ(t.b.familiar->tileX, 0);
}

// Killed by their parent, the machines die as walkers (each a kill) and
// call back with their tiles in registry order.
TEST_F(MoonClockChildrenTest, KilledMachinesCallBackWithTheirTilesInRegistryOrder) {
  const std::vector<std::pair<int, int>> tiles{{-2, 1}, {0, 2}, {3, 1}};
  std::vector<std::pair<int, int>> called;
  std::vector<CommonEnemyWarpMachine*> machines;
  for (const auto& [tx, ty] : tiles) {
    auto* m = t.Spawn<CommonEnemyWarpMachine>(kMachine, tx, ty);
    ASSERT_NE(m, nullptr);
    m->SetLifeTime(1000);
    m->SetOnDeadCallback([&called](int x, int y) { called.emplace_back(x, y); });
    machines.push_back(m);
  }
  ASSERT_NE(t.StepUntil([&] { return machines.back()->state == EState::CONTROLABLE; }, 100), -1);
  game::boss_kit::DestroyChild(*t.b.world, {kMachine});
  EXPECT_EQ(called, tiles);
  EXPECT_EQ(Kills(kMachine), 3);
}

}  // namespace
