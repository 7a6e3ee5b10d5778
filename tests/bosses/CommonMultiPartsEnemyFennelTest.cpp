#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/draw/ImageEffect.h"
#include "game/battle/map/BattleMapCustomController.h"
#include "game/battle/map/BattleMapCustomController00011205.h"
#include "game/bosses/CommonEnemyWeaponOneStop.h"
#include "game/bosses/CommonMultiPartsEnemyDummyFennel.h"
#include "game/bosses/CommonMultiPartsEnemyFennel.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/BattleMagicCircle.h"
#include "game/enemies/BattleMagicCircleFactory.h"
#include "tests/bosses/BossTestSupport.h"
#include "tests/enemies/EnemyReactionTestSupport.h"
#include "tests/support/game/FightArea.h"

using game::CommonMultiPartsEnemyFennel;
using Action = game::CommonMultiPartsEnemyFennel::ActionState;
using MpState = game::CommonMultiPartsEnemy::State;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

using boss_test::kCrown;
using boss_test::kCrownArea;
constexpr int kAny = kind_test::AreaBattle::kAnyValue;
constexpr int kAimed = CommonMultiPartsEnemyFennel::kAimedBullet;
constexpr int kDecoy = 100122;
constexpr float kTile = 50.0f;

int Warnings(const kind_test::AreaBattle& b, std::string_view text) {
  int n = 0;
  for (const auto& e : b.world.log.Entries())
    n += e.level == engine::LogLevel::Warning && e.line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

// The living enemies of an id.
template <class Kind = game::EnemyObject>
std::vector<Kind*> Living(kind_test::AreaBattle& b, int id) {
  std::vector<Kind*> out;
  for (const auto& ref : game::BattleEnemyManager::Instance(*b.world)->EnemyList()) {
    game::EnemyObject* e = ref.Get();
    if (e == nullptr || e->mst_id != id || !e->IsNotDead()) continue;
    if (auto* k = dynamic_cast<Kind*>(e)) out.push_back(k);
  }
  return out;
}

// Takes the familiar out of the battle's list of targets: no action finds one.
void NoFamiliar(kind_test::AreaBattle& b) {
  b.world->Destroy(b.familiar);
  b.world->RunFrames(1);
  b.familiar = nullptr;
}

// The crown boss of area 20102's boss row, at its row's tile (0, 4).
class FennelTest : public ::testing::Test {
 protected:
  CommonMultiPartsEnemyFennel* Spawn(boss_test::BossBattle& b) {
    return b.Spawn<CommonMultiPartsEnemyFennel>(kCrown, 0, 4);
  }
  // Through its scale-in and (absent) entry talk, with a scripted lottery
  // of {custom value, action number}: the next step draws.
  CommonMultiPartsEnemyFennel* Fighting(boss_test::BossBattle& b, std::vector<std::pair<int, int>> lottery) {
    if (!b.NoTalks() || !b.b.ScriptLottery(kCrown, lottery)) return nullptr;
    CommonMultiPartsEnemyFennel* f = Spawn(b);
    if (f == nullptr) return nullptr;
    if (b.StepUntil([f] { return f->state == EState::CONTROLABLE; }, 60) == -1) return nullptr;
    return f;
  }
  CommonMultiPartsEnemyFennel* Fighting(std::vector<std::pair<int, int>> lottery) {
    return Fighting(t, lottery);
  }
  bool Until(CommonMultiPartsEnemyFennel* f, Action a, int limit = 3000) {
    return t.StepUntil([f, a] { return f->GetActionState() == a; }, limit) != -1;
  }
  static std::string SubState(const CommonMultiPartsEnemyFennel& f) {
    const engine::Animator* sub = f.anime_controller_sub.Get();
    return sub != nullptr && sub->HasCurrentState() ? sub->CurrentState() : std::string();
  }
  static float Scale(const CommonMultiPartsEnemyFennel& f) { return f.scale.Get()->LocalScale().x; }
  boss_test::BossBattle t{kCrownArea};
};

// A move of 8 hops goes once round the ring in rising index and ends on its
// start point, each hop landing on the point (tile x 50); a move of -1 from
// index 0 lands on index 7.
TEST_F(FennelTest, AMoveOfEightHopsVisitsEveryPointOnceAndOneBackWraps) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyFennel* f = Fighting({{kAny, 1}});
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->move_points.size(), 8u);
  std::vector<int> visited;
  int arrivals = f->TotalMoveCount();
  ASSERT_TRUE(Until(f, Action::MoveR8));
  for (int i = 0; i < 5000 && f->GetActionState() == Action::MoveR8; ++i) {
    t.Step();
    if (f->TotalMoveCount() == arrivals) continue;
    arrivals = f->TotalMoveCount();
    visited.push_back(f->PositionIndex());
    const engine::Vec2 p = f->move_points[static_cast<std::size_t>(f->PositionIndex())];
    EXPECT_FLOAT_EQ(f->x, p.x * kTile);
    EXPECT_FLOAT_EQ(f->y, p.y * kTile);
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0}));
  EXPECT_EQ(f->MoveCount(), 8);

  boss_test::BossBattle b{kCrownArea};
  ASSERT_TRUE(b.Ready());
  CommonMultiPartsEnemyFennel* g = Fighting(b, {{kAny, 8}});
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->PositionIndex(), 0);
  ASSERT_NE(b.StepUntil([g] { return g->TotalMoveCount() == 1; }, 1000), -1);
  EXPECT_EQ(g->PositionIndex(), 7);
  EXPECT_FLOAT_EQ(g->x, g->move_points[7].x * kTile);
}

// The aimed shot comes on every second arrival counted over the battle,
// whatever moves they belong to: one-hop moves shoot on every other move.
// With no familiar to aim at, the arrival fires nothing.
TEST_F(FennelTest, ShootsOnEverySecondArrivalOfTheBattle) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyFennel* f = Fighting({{kAny, 7}});
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->move_shoot_interval, 2);
  std::vector<int> shot_on;
  for (int i = 0; i < 3000 && f->TotalMoveCount() < 6; ++i) {
    t.Step();
    const auto shots = t.Queued(kAimed);
    if (!shots.empty()) {
      shot_on.push_back(f->TotalMoveCount());
      EXPECT_EQ(shots.size(), 1u);
      EXPECT_EQ(shots[0].author.Get(), f);
    }
  }
  EXPECT_EQ(shot_on, (std::vector<int>{2, 4, 6}));

  // The familiar gone: no target, no shot.
  NoFamiliar(t.b);
  int shots = 0;
  const int from = f->TotalMoveCount();
  for (int i = 0; i < 3000 && f->TotalMoveCount() < from + 4; ++i) {
    t.Step();
    shots += static_cast<int>(t.Queued(kAimed).size());
  }
  EXPECT_EQ(f->TotalMoveCount(), from + 4);
  EXPECT_EQ(f->Target(), nullptr);
  EXPECT_EQ(shots, 0);
}

// A hop turns the sub-animator left or right by the goal's x; a hop
// straight down (same x) leaves it in the state it stood in.
TEST_F(FennelTest, AHopWithNoSidewaysMoveLeavesTheSubAnimatorAlone) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyFennel* f = Fighting({{kAny, 1}});
  ASSERT_NE(f, nullptr);
  engine::Animator* sub = f->anime_controller_sub.Get();
  ASSERT_NE(sub, nullptr);
  // From the row's tile (0, 4) to TR (3, 3): rightwards.
  ASSERT_NE(t.StepUntil([f] { return f->TotalMoveCount() == 1; }, 1000), -1);
  EXPECT_EQ(SubState(*f), "ToRight");
  // The square ring: TR (3, 3), R (3, 0), BR (3, -3), B (0, -3), BL (-3, -3).
  struct Hop {
    int to;
    const char* state;
  } hops[] = {{2, "None"}, {3, "None"}, {4, "ToLeft"}, {5, "ToLeft"}};
  for (const Hop& h : hops) {
    SCOPED_TRACE("hop to " + std::to_string(h.to));
    sub->Play("None");
    ASSERT_NE(t.StepUntil([&] { return f->PositionIndex() == h.to; }, 1000), -1);
    EXPECT_EQ(SubState(*f), h.state);
    ASSERT_NE(t.StepUntil([&] { return f->TotalMoveCount() == h.to; }, 1000), -1);
  }
}

// The crown sets off along one of the eight directions between the axes and
// diagonals at the boss's speed, and at a corner of its box both velocity
// components flip in the same step. In pinch the speed is doubled.
TEST_F(FennelTest, TheCrownSetsOffBetweenTheAxesAndFlipsBothWaysAtACorner) {
  ASSERT_TRUE(t.Ready());
  for (const bool pinch : {false, true}) {
    SCOPED_TRACE(pinch ? "pinch" : "normal");
    boss_test::BossBattle b{kCrownArea};
    ASSERT_TRUE(b.Ready());
    CommonMultiPartsEnemyFennel* f = Fighting(b, {{kAny, 14}});
    ASSERT_NE(f, nullptr);
    const float base = f->game::CommonMultiPartsEnemy::GetSpeed();
    if (pinch) f->HP = f->HPMax / 2 - 1;
    ASSERT_NE(
        b.StepUntil([f] { return f->GetActionState() == Action::CrownAttack && f->ActionPhase() == 1; }, 200),
        -1);
    EXPECT_TRUE(f->IsMuteki());
    EXPECT_FALSE(f->normal_crown_object->activeSelf());
    EXPECT_TRUE(f->rolling_crown_object->activeSelf());
    EXPECT_FLOAT_EQ(f->body_object->LocalScale().x, 0.0f);
    const engine::Vec2 v = f->CrownAdd();
    EXPECT_NEAR(std::hypot(v.x, v.y), pinch ? 2 * base : base, 1e-4f);
    float a = std::atan2(v.y, v.x) * 57.29578f;
    if (a < 0) a += 360;
    const float k = (a - 22.5f) / 45.0f;
    EXPECT_NEAR(k, std::round(k), 1e-3f) << a;
    // Half a step short of the corner it is heading for.
    const float cx = v.x < 0 ? f->crown_attack_l : f->crown_attack_r;
    const float cy = v.y < 0 ? f->crown_attack_b : f->crown_attack_t;
    f->x = cx - v.x / 2;
    f->y = cy - v.y / 2;
    b.Step();
    EXPECT_FLOAT_EQ(f->CrownAdd().x, -v.x);
    EXPECT_FLOAT_EQ(f->CrownAdd().y, -v.y);
    EXPECT_FLOAT_EQ(f->x, cx);
    EXPECT_FLOAT_EQ(f->y, cy);
    // The crown comes back, the boss is hittable again.
    ASSERT_NE(b.StepUntil([f] { return f->GetActionState() != Action::CrownAttack; }, 1000), -1);
    EXPECT_FALSE(f->IsMuteki());
    EXPECT_TRUE(f->normal_crown_object->activeSelf());
    EXPECT_FALSE(f->rolling_crown_object->activeSelf());
    EXPECT_FLOAT_EQ(f->body_object->LocalScale().x, 1.0f);
  }
}

// Hops take distance / speed steps: half as many in pinch; a speed of 0
// lands the hop at once (warned) instead of an endless or undefined one.
TEST_F(FennelTest, HopsAreTwiceAsFastInPinchAndASpeedOfZeroLandsAtOnce) {
  ASSERT_TRUE(t.Ready());
  struct Case {
    const char* what;
    bool pinch;
    float speed_ratio;
  } cases[] = {{"normal", false, 1}, {"pinch", true, 1}, {"speed 0", false, 0}};
  int normal = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boss_test::BossBattle b{kCrownArea};
    ASSERT_TRUE(b.Ready());
    CommonMultiPartsEnemyFennel* f = Fighting(b, {{kAny, 7}});
    ASSERT_NE(f, nullptr);
    if (c.pinch) f->HP = f->HPMax / 2 - 1;
    f->speed_ratio = c.speed_ratio;
    ASSERT_NE(b.StepUntil([f] { return f->GetActionState() == Action::MoveR1; }, 10), -1);
    const float d = std::hypot(f->MoveGoal().x - f->MoveStart().x, f->MoveGoal().y - f->MoveStart().y);
    ASSERT_GT(d, 0);
    const int steps = b.StepUntil([f] { return f->TotalMoveCount() == 1; }, 2000);
    if (c.speed_ratio == 0) {
      EXPECT_EQ(f->MoveDuration(), 0);
      EXPECT_EQ(steps, 1);
      EXPECT_EQ(Warnings(b.b, "speed 0"), 1);
      continue;
    }
    const float s = f->game::CommonMultiPartsEnemy::GetSpeed() * (c.pinch ? 2 : 1);
    EXPECT_EQ(f->MoveDuration(), static_cast<int>(d / s));
    EXPECT_EQ(steps, f->MoveDuration() + 1);
    if (!c.pinch) normal = f->MoveDuration();
    if (c.pinch) {
      EXPECT_NEAR(f->MoveDuration(), normal / 2, 1);
    }
  }
}

// The decoy action: the boss vanishes (untouchable), and after its wait
// takes the first drawn point while decoys stand on the others: 3, 5 in
// pinch, still one with a length of 0, each the boss's child. A ring too
// small for them gives up and the boss is back at once, hittable.
TEST_F(FennelTest, DecoysStandOnTheFreeRingPointsAndASmallRingGivesUp) {
  ASSERT_TRUE(t.Ready());
  struct Case {
    const char* what;
    bool pinch;
    int length;
    std::size_t points;
    int decoys;
  } cases[] = {{"normal", false, 3, 8, 3},
               {"pinch", true, 3, 8, 5},
               {"length 0", false, 0, 8, 1},
               {"three points, five decoys", true, 3, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boss_test::BossBattle b{kCrownArea};
    ASSERT_TRUE(b.Ready());
    CommonMultiPartsEnemyFennel* f = Fighting(b, {{kAny, 10}});
    ASSERT_NE(f, nullptr);
    if (c.pinch) f->HP = f->HPMax / 2 - 1;
    f->dummy_length = c.length;
    f->move_points.resize(c.points);
    ASSERT_NE(b.StepUntil([f] { return f->GetActionState() == Action::DummyCreate; }, 10), -1);
    EXPECT_TRUE(f->IsMuteki());
    ASSERT_NE(b.StepUntil([f] { return f->ActionPhase() == 1; }, 40), -1);
    EXPECT_FLOAT_EQ(Scale(*f), 0.0f);
    const int draw =
        b.StepUntil([f] { return f->ActionPhase() != 1 || f->GetActionState() == Action::None; }, 200);
    EXPECT_EQ(draw, 91);
    if (c.decoys == 0) {
      EXPECT_EQ(f->GetActionState(), Action::None);
      EXPECT_FLOAT_EQ(Scale(*f), 1.0f);
      EXPECT_FALSE(f->IsMuteki());
      EXPECT_EQ(Warnings(b.b, "no room on the ring"), 1);
      b.Step(2);
      EXPECT_EQ(Living(b.b, kDecoy).size(), 0u);
      continue;
    }
    const engine::Vec2 own = f->move_points[static_cast<std::size_t>(f->PositionIndex())];
    EXPECT_FLOAT_EQ(f->x, own.x * kTile);
    EXPECT_FLOAT_EQ(f->y, own.y * kTile);
    EXPECT_EQ(static_cast<int>(t.Queued(game::boss_kit::kVanishPuff).size()), 0);
    EXPECT_EQ(static_cast<int>(b.Queued(game::boss_kit::kVanishPuff).size()), c.decoys + 1);
    b.Step(2);
    const auto decoys = Living<game::CommonMultiPartsEnemyDummyFennel>(b.b, kDecoy);
    ASSERT_EQ(static_cast<int>(decoys.size()), c.decoys);
    std::set<std::pair<int, int>> tiles{{static_cast<int>(own.x), static_cast<int>(own.y)}};
    for (const auto* d : decoys) {
      EXPECT_EQ(d->Parent(), f);
      tiles.insert({d->tileX, d->tileY});
    }
    EXPECT_EQ(static_cast<int>(tiles.size()), c.decoys + 1) << "every decoy on a point of its own";
    ASSERT_NE(b.StepUntil([f] { return f->ActionPhase() == 3; }, 40), -1);
    EXPECT_FALSE(f->IsMuteki());
    EXPECT_FLOAT_EQ(Scale(*f), 1.0f);
  }
}

// The lottery's value is the side of the ring point: right 3, left 2, the
// three lower 1, the three upper 0.
TEST_F(FennelTest, TheLotteryReadsTheSideOfTheRingPoint) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyFennel* f = Fighting({{kAny, 7}});
  ASSERT_NE(f, nullptr);
  const int expected[8] = {0, 0, 3, 1, 1, 1, 2, 0};
  for (int i = 0; i < 8; ++i) {
    f->SetPositionIndex(i);
    EXPECT_EQ(f->GetMovePos(), expected[i]) << "index " << i;
  }
  // Drawn through it: on the right-hand point the group of value 3.
  boss_test::BossBattle b{kCrownArea};
  ASSERT_TRUE(b.Ready());
  CommonMultiPartsEnemyFennel* g = Fighting(b, {{0, 7}, {3, 20}});
  ASSERT_NE(g, nullptr);
  ASSERT_NE(b.StepUntil([g] { return g->PositionIndex() == 2 && g->GetActionState() == Action::None; }, 3000),
            -1);
  b.Step();
  EXPECT_EQ(g->GetActionState(), Action::PoisonGas);
}

// The first six spirit actions open one portal per position, each bringing
// 4 spirits 60 steps apart; the seventh and later end on their first step.
TEST_F(FennelTest, SpiritPortalsOpenOnTheFirstSixUsesOnly) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyFennel* f = Fighting({{kAny, 13}});
  ASSERT_NE(f, nullptr);
  f->create_spirit_after_wait = 5;
  const int positions = static_cast<int>(f->create_spirit_positions.size());
  ASSERT_GT(positions, 0);
  auto* portals = game::BattleMagicCircleFactory::Instance(*t.b.world);
  const auto open_portals = [&] {
    int opened = 0;
    for (const auto& c : portals->ActiveList())
      if (c && c->Table().enemy_id == CommonMultiPartsEnemyFennel::kSpirit && !c->ForceEnd()) {
        ++opened;
        EXPECT_EQ(c->Table().create_length, 4);
        EXPECT_EQ(c->IntervalSteps(), 60);
      }
    return opened;
  };
  for (int use = 1; use <= 6; ++use) {
    SCOPED_TRACE("use " + std::to_string(use));
    ASSERT_TRUE(Until(f, Action::CreateSpirit, 10));
    const int steps = t.StepUntil([f] { return f->GetActionState() != Action::CreateSpirit; }, 200);
    EXPECT_EQ(steps, 60 + 5 + 1);
    EXPECT_EQ(open_portals(), positions);
    EXPECT_EQ(f->CreateSpiritCount(), use);
    portals->ForceClear();
  }
  // Each later draw ends in its own step.
  for (int i = 0; i < 20; ++i) {
    t.Step();
    EXPECT_EQ(f->GetActionState(), Action::None);
  }
  EXPECT_EQ(open_portals(), 0);
  EXPECT_EQ(f->CreateSpiritCount(), 6);
}

// Poison gas: a bullet straight down on counts 0, 10, ..., 60, then 150
// steps of rest before the next draw.
TEST_F(FennelTest, PoisonGasSpraysSevenTimesThenRests) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyFennel* f = Fighting({{kAny, 20}});
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(Until(f, Action::PoisonGas, 10));
  std::vector<int> gas_at;
  int step = 0;
  if (!t.Queued(CommonMultiPartsEnemyFennel::kPoisonGas).empty()) gas_at.push_back(step);
  while (f->ActionPhase() == 0 && step < 200) {
    t.Step();
    ++step;
    if (!t.Queued(CommonMultiPartsEnemyFennel::kPoisonGas).empty()) gas_at.push_back(step);
  }
  EXPECT_EQ(gas_at, (std::vector<int>{0, 10, 20, 30, 40, 50, 60}));
  const int rest = t.StepUntil([f] { return f->GetActionState() != Action::PoisonGas; }, 400);
  EXPECT_EQ(rest, 151);
}

// The weapon circle: 12 weapons around the field's centre at 0, 30, ...,
// 330 degrees, one every 15 steps, the k-th standing 300 - 15k steps so
// that all dash together, each aimed at the familiar. With no familiar
// nothing is made.
TEST_F(FennelTest, TheWeaponCircleDashesTogether) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyFennel* f = Fighting({{kAny, 21}});
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(Until(f, Action::Poltergeist1, 10));
  std::vector<game::CommonEnemyWeaponOneStop*> made;
  std::set<game::CommonEnemyWeaponOneStop*> seen;
  for (int i = 0; i < 200; ++i) {
    t.Step();
    for (int id = 100123; id <= 100125; ++id)
      for (auto* w : Living<game::CommonEnemyWeaponOneStop>(t.b, id))
        if (seen.insert(w).second) made.push_back(w);
  }
  ASSERT_EQ(made.size(), 12u);
  const engine::Vec3 aim = t.b.familiar->GetPosition();
  for (std::size_t k = 0; k < made.size(); ++k) {
    SCOPED_TRACE("weapon " + std::to_string(k));
    const float a = static_cast<float>(30 * k) / 57.29578f;
    EXPECT_EQ(made[k]->StopFrame(), 300 - 15 * static_cast<int>(k));
    const float sx = 400 * std::cos(a), sy = 400 * std::sin(a);
    EXPECT_NEAR(made[k]->Degree(), std::atan2(aim.y - sy, aim.x - sx) * 57.29578f, 1e-2f);
  }

  boss_test::BossBattle b{kCrownArea};
  ASSERT_TRUE(b.Ready());
  NoFamiliar(b.b);
  CommonMultiPartsEnemyFennel* g = Fighting(b, {{kAny, 21}});
  ASSERT_NE(g, nullptr);
  ASSERT_NE(b.StepUntil([g] { return g->GetActionState() == Action::Poltergeist1; }, 10), -1);
  b.Step(200);
  int weapons = 0;
  for (int id = 100123; id <= 100125; ++id) weapons += static_cast<int>(Living(b.b, id).size());
  EXPECT_EQ(weapons, 0);
}

// The weapon stream: a weapon every 45 steps beside the boss toward the
// field's centre (160 in x), scattered up to 250 in y, each standing 80.
TEST_F(FennelTest, TheWeaponStreamComesBesideTheBossTowardTheCentre) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyFennel* f = Fighting({{kAny, 22}});
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(Until(f, Action::Poltergeist2, 10));
  const float bx = f->x, by = f->y;
  std::set<game::CommonEnemyWeaponOneStop*> seen;
  std::vector<game::CommonEnemyWeaponOneStop*> fresh;
  std::vector<int> made_on;
  for (int i = 1; i <= 100; ++i) {
    t.Step();
    // Placed by its first step.
    for (auto* w : fresh) {
      EXPECT_EQ(w->StopFrame(), 80);
      EXPECT_FLOAT_EQ(w->x, bx < 0 ? bx + 160 : bx - 160);
      EXPECT_LE(std::fabs(w->y - by), 250.0f);
    }
    fresh.clear();
    for (int id = 100123; id <= 100125; ++id)
      for (auto* w : Living<game::CommonEnemyWeaponOneStop>(t.b, id))
        if (seen.insert(w).second) {
          made_on.push_back(i);
          fresh.push_back(w);
        }
  }
  EXPECT_EQ(made_on.size(), 3u) << "counts 0, 45 and 90";
}

// Killed while it still scales in, the boss stays dead with one kill and
// makes no entrance.
TEST_F(FennelTest, AKillDuringItsScaleInHolds) {
  ASSERT_TRUE(t.Ready());
  ASSERT_TRUE(t.NoTalks());
  CommonMultiPartsEnemyFennel* f = Spawn(t);
  ASSERT_NE(f, nullptr);
  ASSERT_NE(t.StepUntil([f] { return f->GetState() == MpState::APPEAR; }, 5), -1);
  f->HP = 1;
  game::BattleEnemyManager::Instance(*t.b.world)->ForceKillEnemy(kCrown);
  t.Step(60);
  int kills = 0;
  for (const auto& [id, count] : game::BattleEnemyManager::Instance(*t.b.world)->EnemyDeadCountList())
    kills += id == kCrown ? count : 0;
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(f->state, EState::DEAD) << "in its death, not back in the fight";
}

// A stun during a dive does not reset it: after the stun the boss lands on
// the familiar's tile and flies back.
TEST_F(FennelTest, AStunDuringADiveDoesNotResetIt) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyFennel* f = Fighting({{kAny, 12}});
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(Until(f, Action::DirectAttack, 10));
  t.Step(5);
  ASSERT_EQ(f->ActionPhase(), 1);
  kind_test::StunByHit(t.b, f);
  const int cnt = f->ActionCnt();
  t.Step(10);
  EXPECT_EQ(f->GetActionState(), Action::DirectAttack);
  EXPECT_EQ(f->ActionPhase(), 1);
  EXPECT_EQ(f->ActionCnt(), cnt);
  kind_test::UntilStunEnds(t.b, f);
  int landed = 0;
  const engine::Vec2 goal{static_cast<float>(t.b.familiar->tileX) * kTile,
                          static_cast<float>(t.b.familiar->tileY) * kTile};
  for (int i = 0; i < 200 && f->GetActionState() == Action::DirectAttack; ++i) {
    t.Step();
    for (const auto& r : t.Queued(CommonMultiPartsEnemyFennel::kDiveBullet)) {
      ++landed;
      EXPECT_FLOAT_EQ(r.x, goal.x);
      EXPECT_FLOAT_EQ(r.y, goal.y);
    }
  }
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(f->GetActionState(), Action::None);
}

// Without the hand-over flag the boss dies as its ring base does: shake,
// crown shrink, then the crown flies off to (-800, 600) and the boss ends.
TEST_F(FennelTest, WithoutTheHandOverItFliesOffAsACrown) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyFennel* f = Fighting({{kAny, 7}});
  ASSERT_NE(f, nullptr);
  f->is_reterun = false;
  f->HP = 1;
  kind_test::Shoot(t.b, f, kind_test::kSwordAttack);
  ASSERT_NE(t.StepUntil([f] { return f->state == EState::DEAD; }, 10), -1);
  ASSERT_NE(t.StepUntil([f] { return f->DeadPhase() == 1; }, 300), -1);
  EXPECT_EQ(t.BgmClip(), "Sounds/bgm_13_win");
  t.Step();
  EXPECT_FALSE(f->normal_crown_object->activeSelf());
  EXPECT_TRUE(f->rolling_crown_object->activeSelf());
  ASSERT_NE(t.StepUntil([f] { return f->DeadPhase() == 2; }, 100), -1);
  EXPECT_FLOAT_EQ(f->body_object->LocalScale().x, 0.0f);
  engine::Vec3 last{};
  const int flight = t.StepUntil(
      [&] {
        last = f->stun_position->LocalPosition();
        return f->state == EState::END;
      },
      200);
  EXPECT_EQ(flight, 121);
  EXPECT_FLOAT_EQ(last.x, -800.0f);
  EXPECT_FLOAT_EQ(last.y, 600.0f);
  EXPECT_EQ(Living(t.b, 101123).size(), 0u);
}

// With the hand-over: the snow comes (sound 1201) for 240 steps, the boss
// glides 40 steps to tile (0, -3), the music stops and a plain portal at
// tile (0, 4) brings the snow boss with no warning; 60 steps later the
// Custom talk plays and, when it ends, music 7; then the crown flies off.
TEST_F(FennelTest, DyingItBringsTheSnowAndHandsTheBattleToTheSnowBoss) {
  ASSERT_TRUE(t.Ready());
  ASSERT_TRUE(t.b.ScriptLottery(kCrown, {{kAny, 7}}));
  CommonMultiPartsEnemyFennel* f = Spawn(t);
  ASSERT_NE(f, nullptr);
  const auto fighting = [&] {
    return f->state == EState::CONTROLABLE && t.BattleState() == game::Scene_Battle::STATE::CONTROLABLE;
  };
  for (int i = 0; i < 2000 && !fighting(); ++i) {
    testing_support::TapBattleTalk(*t.b.world);
    t.Step();
  }
  ASSERT_EQ(f->state, EState::CONTROLABLE);
  ASSERT_TRUE(f->is_reterun);
  auto* snow = game::BattleMapCustomController::Find<game::BattleMapCustomController00011205>(*t.b.world);
  ASSERT_NE(snow, nullptr);
  ASSERT_NE(snow->snow.Get(), nullptr);
  EXPECT_FALSE(snow->snow->enabled());
  f->HP = 1;
  kind_test::Shoot(t.b, f, kind_test::kSwordAttack);
  ASSERT_NE(t.StepUntil([f] { return f->state == EState::DEAD; }, 10), -1);
  // The shake ends with the AfterBattle talk; tap it through to the first
  // step of the snow.
  int snow_sounds = 0;
  for (int i = 0; i < 3000 && (f->DeadPhase() == 0 || f->DeadCnt() == 0); ++i) {
    if (f->DeadPhase() == 1) {
      EXPECT_FALSE(snow->snow->enabled());
    }
    testing_support::TapBattleTalk(*t.b.world);
    t.Step();
    snow_sounds += t.Shots("se_1201_snow_start");
  }
  ASSERT_EQ(f->DeadPhase(), 1);
  EXPECT_EQ(f->DeadCnt(), 1);
  EXPECT_TRUE(snow->snow->enabled());
  // The sound arrives from its bundle a few frames on.
  const int snowing = t.StepUntil(
      [&] {
        snow_sounds += t.Shots("se_1201_snow_start");
        return f->DeadPhase() == 2;
      },
      400);
  EXPECT_EQ(snowing, 240);
  EXPECT_EQ(snow_sounds, 1);
  const engine::Vec2 from{f->x, f->y};
  const int glide = t.StepUntil([f] { return f->DeadPhase() == 3; }, 100);
  EXPECT_EQ(glide, 41);
  EXPECT_FLOAT_EQ(f->x, 0.0f);
  EXPECT_FLOAT_EQ(f->y, -3 * kTile);
  EXPECT_NE(from.y, f->y);
  t.Step();
  EXPECT_FALSE(t.Bgm().source()->IsPlaying());
  const auto* portals = game::BattleMagicCircleFactory::Instance(*t.b.world);
  const game::BattleMagicCircle* hand_over = nullptr;
  for (const auto& c : portals->ActiveList())
    if (c && c->Table().enemy_id == 101123) hand_over = c.Get();
  ASSERT_NE(hand_over, nullptr);
  EXPECT_EQ(hand_over->circle_type, game::BattleMagicCircleFactory::CircleType::None);
  EXPECT_EQ(hand_over->Table().bosstype, game::BossType::NoWarning);
  EXPECT_EQ(hand_over->Table().create_length, 1);
  EXPECT_EQ(hand_over->Table().bgm, 0);
  EXPECT_EQ(hand_over->Table().pos_x, 0);
  EXPECT_EQ(hand_over->Table().pos_y, 4);
  // The talk on the 60th step of the phase; the music when it ends.
  t.Step(59);
  EXPECT_EQ(f->DeadPhase(), 3);
  EXPECT_EQ(t.BattleState(), game::Scene_Battle::STATE::CONTROLABLE);
  t.Step();
  EXPECT_EQ(f->DeadPhase(), 3) << "the talk holds the death";
  EXPECT_NE(t.BattleState(), game::Scene_Battle::STATE::CONTROLABLE);
  EXPECT_NE(t.BgmClip(), "Sounds/bgm_07_boss_second");
  for (int i = 0; i < 3000 && f->DeadPhase() == 3; ++i) {
    testing_support::TapBattleTalk(*t.b.world);
    t.Step();
  }
  ASSERT_GE(f->DeadPhase(), 4);
  t.Step(10);  // the music arrives from its bundle
  EXPECT_EQ(t.BgmClip(), "Sounds/bgm_07_boss_second");
  EXPECT_TRUE(t.Bgm().source()->IsPlaying());
  ASSERT_NE(t.StepUntil([f] { return f->state == EState::END; }, 400), -1);
}

}  // namespace
