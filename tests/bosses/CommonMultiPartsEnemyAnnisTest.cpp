#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/draw/ImageEffect.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/battle/hud/BattlePopupManager.h"
#include "game/battle/map/BattleMapCustomController.h"
#include "game/battle/map/BattleMapCustomController00011205.h"
#include "game/bosses/CommonEnemyAnnisSnowCristal.h"
#include "game/bosses/CommonEnemyWeaponOneStop.h"
#include "game/bosses/CommonMultiPartsEnemyAnnis.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "tests/bosses/BossTestSupport.h"
#include "tests/enemies/EnemyReactionTestSupport.h"

using game::CommonMultiPartsEnemyAnnis;
using Action = game::CommonMultiPartsEnemyAnnis::ActionState;
using MpState = game::CommonMultiPartsEnemy::State;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

constexpr int kSnowArea = 20101;
constexpr int kAnnis = 101123;
constexpr int kFrostBullet = 121306;
constexpr int kWeather = 4001;
constexpr int kSword = 101125, kAxe = 101126, kLance = 101127, kCrystal = 101128;
constexpr int kAny = kind_test::AreaBattle::kAnyValue;

// The snow boss of area 20101's boss row at its home tile (0, 4), its
// lottery scripted, with no talks.
class AnnisTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(t.Ready()); }
  CommonMultiPartsEnemyAnnis* Fighting(const std::vector<std::pair<int, int>>& lottery) {
    if (!t.NoTalks() || !t.b.ScriptLottery(kAnnis, lottery)) return nullptr;
    auto* a = t.Spawn<CommonMultiPartsEnemyAnnis>(kAnnis, 0, 4);
    if (a == nullptr) return nullptr;
    if (t.StepUntil([a] { return a->state == EState::CONTROLABLE; }, 120) == -1) return nullptr;
    return a;
  }
  // Runs until action s has run its first step.
  bool Until(CommonMultiPartsEnemyAnnis* a, Action s, int limit = 3000) {
    return t.StepUntil([a, s] { return a->GetActionState() == s; }, limit) != -1;
  }
  // The living enemies of an id made since the last call, in the order made.
  template <class Kind>
  std::vector<Kind*> NewChildren(int id) {
    std::vector<Kind*> out;
    for (const auto& ref : game::BattleEnemyManager::Instance(*t.b.world)->EnemyList()) {
      game::EnemyObject* e = ref.Get();
      if (e == nullptr || e->mst_id != id) continue;
      if (std::find(seen_.begin(), seen_.end(), e->uniqueID) != seen_.end()) continue;
      seen_.push_back(e->uniqueID);
      if (auto* k = dynamic_cast<Kind*>(e)) out.push_back(k);
    }
    return out;
  }
  int Living(int id) {
    int n = 0;
    for (const auto& ref : game::BattleEnemyManager::Instance(*t.b.world)->EnemyList())
      if (const game::EnemyObject* e = ref.Get(); e != nullptr && e->mst_id == id && e->IsNotDead()) ++n;
    return n;
  }
  boss_test::BossBattle t{kSnowArea};
  std::vector<std::int64_t> seen_;  // unique ids: a new enemy may reuse a freed one's address
};

// The frost spray: after 60 steps the pairs come on counts 0, 3, ..., 180
// of its second phase (61 pairs), each at d and 180 - d from the muzzle;
// from the end of the first spray on the lottery reads 1.
TEST_F(AnnisTest, FrostFiresMirroredPairsThenTheLotteryReadsOne) {
  CommonMultiPartsEnemyAnnis* a = Fighting({{0, 30}, {1, 11}});
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(Until(a, Action::Frost));
  EXPECT_EQ(a->GetAttackCustomState(), 0);
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 1; }, 100), -1);
  std::vector<int> counts;
  t.b.NewBullets(kFrostBullet);
  while (a->ActionPhase() == 1 && counts.size() < 100) {
    const int c = a->ActionCnt();
    t.Step();
    const auto pair = t.Queued(kFrostBullet);
    if (pair.empty()) continue;
    ASSERT_EQ(pair.size(), 2u) << "count " << c;
    EXPECT_FLOAT_EQ(pair[0].x, pair[1].x);
    EXPECT_FLOAT_EQ(pair[0].y, pair[1].y);
    EXPECT_EQ(pair[0].author.Get(), a);
    counts.push_back(c);
  }
  ASSERT_EQ(counts.size(), 61u);
  for (std::size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], static_cast<int>(3 * i));
  t.Step();
  const auto frost = t.b.NewBullets(kFrostBullet);
  ASSERT_EQ(frost.size() % 2, 0u);
  ASSERT_GE(frost.size(), 2u);
  for (std::size_t i = 0; i + 1 < frost.size(); i += 2) {
    EXPECT_FLOAT_EQ(frost[i]->first_degree + frost[i + 1]->first_degree, 180.0f) << i;
    EXPECT_FLOAT_EQ(frost[i]->first_speed, a->frost_speed);
  }
  EXPECT_EQ(a->GetAttackCustomState(), 0) << "not before the spray has ended";
  ASSERT_NE(t.StepUntil([a] { return a->GetActionState() != Action::Frost; }, 200), -1);
  EXPECT_EQ(a->GetAttackCustomState(), 1);
  ASSERT_TRUE(Until(a, Action::ShootA, 5));
}

// The spiral: 13 swords on counts 0, 15, ..., 180, the one made first
// standing 300 steps and the last 120, so they dash together; each starts
// on the spiral and faces the familiar.
TEST_F(AnnisTest, ThePoltergeistSpiralMakesThirteenWeaponsThatDashTogether) {
  CommonMultiPartsEnemyAnnis* a = Fighting({{kAny, 20}});
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(Until(a, Action::PoltergeistA));
  // The first sword stands at its start while it grows in.
  ASSERT_NE(t.StepUntil([&] { return !NewChildren<game::CommonEnemyWeaponOneStop>(kSword).empty(); }, 1000),
            -1);
  t.Step(2);
  seen_.clear();
  const auto first = NewChildren<game::CommonEnemyWeaponOneStop>(kSword);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_NEAR(std::hypot(first[0]->x, first[0]->y), a->poltergeist_a_far_radius, 1e-2f);
  const float aim =
      std::atan2(t.b.familiar->GetPosition().y - first[0]->y, t.b.familiar->GetPosition().x - first[0]->x) *
      57.29578f;
  EXPECT_NEAR(first[0]->Degree(), aim, 1e-2f) << "it faces the familiar";
  seen_.clear();
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 4; }, 1000), -1);
  t.Step(2);
  const auto swords = NewChildren<game::CommonEnemyWeaponOneStop>(kSword);
  ASSERT_EQ(swords.size(), 13u);
  for (std::size_t i = 0; i < swords.size(); ++i) {
    EXPECT_EQ(swords[i]->StopFrame(), 120 + 15 * (12 - static_cast<int>(i))) << i;
  }
}

// The rows: 8 rows of 7 axes, one row every 90 steps, at the rows' y in
// order.
TEST_F(AnnisTest, ThePoltergeistRowsComeOneEveryNinetySteps) {
  CommonMultiPartsEnemyAnnis* a = Fighting({{kAny, 21}});
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(Until(a, Action::PoltergeistB));
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 3; }, 1000), -1);
  std::vector<std::pair<int, int>> rows;  // step of the phase, axes made
  for (int step = 0; a->ActionPhase() == 3 && step < 1000; ++step) {
    t.Step();
    const auto axes = NewChildren<game::CommonEnemyWeaponOneStop>(kAxe);
    if (!axes.empty()) rows.emplace_back(step, static_cast<int>(axes.size()));
  }
  ASSERT_EQ(rows.size(), 8u);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k].second, 7);
    if (k > 0) EXPECT_EQ(rows[k].first - rows[k - 1].first, 90);
  }
}

// The sweep makes a weapon every 3 steps over 360: 121 lances.
TEST_F(AnnisTest, ThePoltergeistSweepMakes121Weapons) {
  CommonMultiPartsEnemyAnnis* a = Fighting({{kAny, 22}});
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(Until(a, Action::PoltergeistC));
  int made = 0;
  while (a->GetActionState() == Action::PoltergeistC && a->ActionPhase() <= 4) {
    t.Step();
    made += static_cast<int>(NewChildren<game::CommonEnemyWeaponOneStop>(kLance).size());
    if (a->ActionPhase() == 4) break;
  }
  t.Step(2);
  made += static_cast<int>(NewChildren<game::CommonEnemyWeaponOneStop>(kLance).size());
  EXPECT_EQ(made, 121);
}

// A stun during a volley kills its weapons at once; the volley goes on
// after the stun with its count where it stopped.
TEST_F(AnnisTest, AStunDuringAVolleyKillsItsWeaponsAndTheVolleyGoesOn) {
  CommonMultiPartsEnemyAnnis* a = Fighting({{kAny, 20}});
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(Until(a, Action::PoltergeistA));
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 3 && a->ActionCnt() == 50; }, 1000), -1);
  t.Step(2);
  const auto before = NewChildren<game::CommonEnemyWeaponOneStop>(kSword);
  ASSERT_EQ(before.size(), 4u);
  const int cnt = a->ActionCnt();
  kind_test::StunByHit(t.b, a);
  EXPECT_EQ(Living(kSword), 0) << "the stun clears the weapons";
  EXPECT_EQ(a->GetActionState(), Action::PoltergeistA);
  kind_test::UntilStunEnds(t.b, a);
  EXPECT_EQ(a->GetActionState(), Action::PoltergeistA);
  EXPECT_EQ(a->ActionPhase(), 3);
  EXPECT_LE(a->ActionCnt() - cnt, 3) << "the count goes on where it stopped";
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 4; }, 1000), -1);
  t.Step(2);
  EXPECT_EQ(NewChildren<game::CommonEnemyWeaponOneStop>(kSword).size(), 13u - before.size());
}

// Crystal pairs on counts 49, 99, ..., 599, mirrored about the centre,
// the x of each pair taken from the list in turn and again from its start.
TEST_F(AnnisTest, CrystalPairsTakeTheirXFromTheListInTurn) {
  CommonMultiPartsEnemyAnnis* a = Fighting({{kAny, 31}});
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(Until(a, Action::SnowCristalA));
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 3; }, 1000), -1);
  std::vector<int> counts;
  std::vector<game::CommonEnemyAnnisSnowCristal*> crystals;
  while (a->ActionPhase() == 3) {
    const int c = a->ActionCnt();
    t.Step();
    const auto made = NewChildren<game::CommonEnemyAnnisSnowCristal>(kCrystal);
    if (!made.empty()) counts.push_back(c);
    crystals.insert(crystals.end(), made.begin(), made.end());
  }
  t.Step(3);
  for (auto* k : NewChildren<game::CommonEnemyAnnisSnowCristal>(kCrystal)) crystals.push_back(k);
  ASSERT_EQ(counts.size(), 12u);
  for (std::size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], 49 + 50 * static_cast<int>(i));
  ASSERT_EQ(crystals.size(), 24u);
  const std::vector<float>& xs = a->snow_cristal_a_attack_pos_x;
  for (std::size_t i = 0; i < 12; ++i) {
    const float px = xs[i % xs.size()];
    EXPECT_FLOAT_EQ(crystals[2 * i]->x, -px) << "pair " << i;
    EXPECT_FLOAT_EQ(crystals[2 * i + 1]->x, px) << "pair " << i;
    EXPECT_FLOAT_EQ(crystals[2 * i]->Degree(), -90);
  }
}

// With an empty x list no pair is made (and it is said once); the action
// still runs its counts and ends.
TEST_F(AnnisTest, AnEmptyCrystalListMakesNoPairs) {
  CommonMultiPartsEnemyAnnis* a = Fighting({{kAny, 31}});
  ASSERT_NE(a, nullptr);
  a->snow_cristal_a_attack_pos_x.clear();
  ASSERT_TRUE(Until(a, Action::SnowCristalA));
  ASSERT_NE(t.StepUntil([a] { return a->GetActionState() != Action::SnowCristalA; }, 3000), -1);
  t.Step(2);
  EXPECT_TRUE(NewChildren<game::CommonEnemyAnnisSnowCristal>(kCrystal).empty());
  int said = 0;
  for (const auto& e : t.b.world.log.Entries())
    said += e.line.find("snow_cristal_a_attack_pos_x") != std::string::npos;
  EXPECT_EQ(said, 1);
}

// Entering with music the boss brings the weather and the two popup lines
// in order; with music 0 (as when it is summoned) neither.
TEST_F(AnnisTest, MusicBringsWeatherAndPopupsAndNoMusicBringsNeither) {
  for (const int music : {9, 0}) {
    SCOPED_TRACE(music);
    boss_test::BossBattle b{kSnowArea};
    ASSERT_TRUE(b.Ready() && b.NoTalks());
    auto* a = b.Spawn<CommonMultiPartsEnemyAnnis>(kAnnis, 0, 4);
    ASSERT_NE(a, nullptr);
    a->changeBGM = music;
    int weather = 0;
    ASSERT_NE(b.StepUntil(
                  [&] {
                    weather += static_cast<int>(b.Queued(kWeather).size());
                    return a->state == EState::CONTROLABLE;
                  },
                  120),
              -1);
    b.Step();
    weather += static_cast<int>(b.Queued(kWeather).size());
    const auto& lines = game::BattlePopupManager::Instance(*b.b.world)->MessageQueue();
    if (music != 0) {
      EXPECT_EQ(weather, 1);
      ASSERT_GE(lines.size(), 1u);
      std::vector<std::string> expected{game::CommonMessage::Get(*b.b.world, 1200011),
                                        game::CommonMessage::Get(*b.b.world, 1200012)};
      std::vector<std::string> queued(lines.begin(), lines.end());
      // The first line may already be showing.
      EXPECT_TRUE(queued == expected || (queued.size() == 1 && queued[0] == expected[1]));
    } else {
      EXPECT_EQ(weather, 0);
      EXPECT_TRUE(lines.empty());
    }
  }
}

// Its death clears its children and switches the snow map's filter off.
TEST_F(AnnisTest, ItsDeathSwitchesTheSnowOff) {
  CommonMultiPartsEnemyAnnis* a = Fighting({{kAny, 11}});
  ASSERT_NE(a, nullptr);
  auto* snow = game::BattleMapCustomController::Find<game::BattleMapCustomController00011205>(*t.b.world);
  ASSERT_NE(snow, nullptr);
  ASSERT_NE(snow->snow.Get(), nullptr);
  snow->SnowActive();
  ASSERT_TRUE(snow->snow.Get()->IsOn());
  a->HP = 1;
  kind_test::Shoot(t.b, a, kind_test::kSwordAttack);
  ASSERT_NE(t.StepUntil([a] { return a->state == EState::DEAD; }, 10), -1);
  EXPECT_FALSE(snow->snow.Get()->IsOn());
}

// ---- The ring routines, through the snow boss ----

constexpr int kAimedShot = 121300;
constexpr int kDecoy = 101124;

// A move of 8 hops up the ring visits every point once and ends on its
// start; one hop down from index 0 goes to 7. Each hop lands on its point
// (tiles x 50).
TEST_F(AnnisTest, EightHopsGoRoundTheRingAndOneDownWrapsToTheLast) {
  CommonMultiPartsEnemyAnnis* a = Fighting({{kAny, 1}});
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(Until(a, Action::MoveR8));
  std::vector<int> visited;
  int arrivals = a->MoveCount();
  while (a->GetActionState() == Action::MoveR8 && visited.size() < 20) {
    t.Step();
    if (a->MoveCount() == arrivals) continue;
    arrivals = a->MoveCount();
    visited.push_back(a->PositionIndex());
    const engine::Vec2 p = a->move_points[static_cast<std::size_t>(a->PositionIndex())];
    EXPECT_FLOAT_EQ(a->x, p.x * 50);
    EXPECT_FLOAT_EQ(a->y, p.y * 50);
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0}));

  boss_test::BossBattle b{kSnowArea};
  ASSERT_TRUE(b.Ready() && b.NoTalks() && b.b.ScriptLottery(kAnnis, {{kAny, 8}}));
  auto* d = b.Spawn<CommonMultiPartsEnemyAnnis>(kAnnis, 0, 4);
  ASSERT_NE(d, nullptr);
  ASSERT_NE(b.StepUntil([d] { return d->GetActionState() == Action::MoveL1; }, 200), -1);
  EXPECT_EQ(d->PositionIndex(), 7);
}

// With a shot every second arrival the boss shoots on arrivals 2, 4 and 6
// of the battle, though each move is of one hop.
TEST_F(AnnisTest, TheAimedShotCountsArrivalsOverTheWholeBattle) {
  CommonMultiPartsEnemyAnnis* a = Fighting({{kAny, 7}});
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->move_shoot_interval, 2);
  std::vector<int> shots;
  while (a->TotalMoveCount() < 6) {
    t.Step();
    if (!t.Queued(kAimedShot).empty()) shots.push_back(a->TotalMoveCount());
  }
  EXPECT_EQ(shots, (std::vector<int>{2, 4, 6}));
}

// A hop to a point of the same x (index 1 to 2: both at tile x 3) leaves
// the sub-animator as the hop before turned it.
TEST_F(AnnisTest, AHopStraightUpOrDownLeavesTheSubAnimatorAsItWas) {
  CommonMultiPartsEnemyAnnis* a = Fighting({{kAny, 7}});
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->move_points[1].x, a->move_points[2].x);
  ASSERT_NE(t.StepUntil([a] { return a->PositionIndex() == 1; }, 400), -1);
  EXPECT_EQ(a->anime_controller_sub.Get()->CurrentState(), "ToRight");
  ASSERT_NE(t.StepUntil([a] { return a->PositionIndex() == 2; }, 400), -1);
  EXPECT_EQ(a->anime_controller_sub.Get()->CurrentState(), "ToRight");
  ASSERT_NE(t.StepUntil([a] { return a->PositionIndex() == 4; }, 400), -1);
  EXPECT_EQ(a->anime_controller_sub.Get()->CurrentState(), "ToLeft");
}

// The rolling crown sets off along one of 22.5, 67.5, ..., 337.5 degrees at
// the boss's speed (twice it in pinch); in a corner of the box both
// components of its velocity turn in the same step.
TEST_F(AnnisTest, TheCrownSetsOffBetweenTheAxesAndTurnsInACorner) {
  for (const bool pinch : {false, true}) {
    SCOPED_TRACE(pinch ? "pinch" : "calm");
    boss_test::BossBattle b{kSnowArea};
    ASSERT_TRUE(b.Ready() && b.NoTalks() && b.b.ScriptLottery(kAnnis, {{kAny, 13}}));
    auto* a = b.Spawn<CommonMultiPartsEnemyAnnis>(kAnnis, 0, 4);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b.StepUntil([a] { return a->state == EState::CONTROLABLE; }, 120), -1);
    const float calm = a->GetSpeed();
    if (pinch) a->HP = a->GetHPMax() / 2 - 1;
    ASSERT_NE(b.StepUntil(
                  [a] { return a->GetActionState() == Action::CrownAttackA && a->ActionPhase() == 1; }, 400),
              -1);
    const engine::Vec2 v = a->CrownAdd();
    EXPECT_NEAR(std::hypot(v.x, v.y), pinch ? 2 * calm : calm, 1e-4f);
    const float deg = std::atan2(v.y, v.x) * 57.29578f;
    const float k = (deg < 0 ? deg + 360 : deg) - 22.5f;
    EXPECT_NEAR(k / 45 - std::round(k / 45), 0, 1e-3f) << deg;
    // Just short of the corner the velocity points at.
    a->x = (v.x > 0 ? a->crown_attack_r : a->crown_attack_l) - v.x / 2;
    a->y = (v.y > 0 ? a->crown_attack_t : a->crown_attack_b) - v.y / 2;
    b.Step();
    EXPECT_FLOAT_EQ(a->CrownAdd().x, -v.x);
    EXPECT_FLOAT_EQ(a->CrownAdd().y, -v.y);
  }
}

// A decoy action places DummyLength decoys, 2 more in pinch, and at least
// one; a ring with too few points gives up after its draws and the boss
// comes back at once, hittable.
TEST_F(AnnisTest, TheDecoyActionPlacesItsDecoysOrGivesUpAndReappears) {
  struct Case {
    const char* name;
    int length;
    bool pinch;
    int ring_points;
    int decoys;
  };
  for (const Case& c : {Case{"calm", 3, false, 8, 3}, Case{"pinch", 3, true, 8, 5},
                        Case{"none asked", 0, false, 8, 1}, Case{"ring too small", 3, true, 3, 0}}) {
    SCOPED_TRACE(c.name);
    boss_test::BossBattle b{kSnowArea};
    ASSERT_TRUE(b.Ready() && b.NoTalks() && b.b.ScriptLottery(kAnnis, {{kAny, 10}}));
    auto* a = b.Spawn<CommonMultiPartsEnemyAnnis>(kAnnis, 0, 4);
    ASSERT_NE(a, nullptr);
    a->dummy_length = c.length;
    a->move_points.resize(static_cast<std::size_t>(c.ring_points));
    ASSERT_NE(b.StepUntil([a] { return a->state == EState::CONTROLABLE; }, 120), -1);
    if (c.pinch) a->HP = a->GetHPMax() / 2 - 1;
    ASSERT_NE(
        b.StepUntil([a] { return a->GetActionState() == Action::DummyCreate && a->ActionPhase() == 1; }, 200),
        -1);
    ASSERT_NE(
        b.StepUntil([a] { return a->ActionPhase() != 1 || a->GetActionState() != Action::DummyCreate; }, 200),
        -1);
    if (c.decoys == 0) {
      EXPECT_EQ(a->GetActionState(), Action::None) << "the action ends";
      EXPECT_FALSE(a->IsMuteki());
      EXPECT_FLOAT_EQ(a->scale.Get()->LocalScale().x, 1.0f) << "it re-appears";
    }
    b.Step(2);
    int decoys = 0;
    for (const auto& ref : game::BattleEnemyManager::Instance(*b.b.world)->EnemyList())
      if (ref && ref->mst_id == kDecoy) ++decoys;
    EXPECT_EQ(decoys, c.decoys);
  }
}

// A hop takes int(distance / speed) steps; in pinch the speed doubles.
TEST_F(AnnisTest, InPinchHopsAreTwiceAsFast) {
  CommonMultiPartsEnemyAnnis* a = Fighting({{kAny, 7}});
  ASSERT_NE(a, nullptr);
  const float base = a->game::CommonMultiPartsEnemy::GetSpeed();
  ASSERT_GT(base, 0.0f);
  for (const bool pinch : {false, true}) {
    SCOPED_TRACE(pinch ? "pinch" : "calm");
    if (pinch) a->HP = a->GetHPMax() / 2 - 1;
    ASSERT_NE(t.StepUntil([a] { return a->GetActionState() == Action::None; }, 600), -1);
    ASSERT_TRUE(Until(a, Action::MoveR1));
    EXPECT_FLOAT_EQ(a->GetSpeed(), pinch ? 2 * base : base);
    const engine::Vec2 s = a->MoveStart(), g = a->MoveGoal();
    EXPECT_EQ(a->MoveDuration(), static_cast<int>(std::hypot(g.x - s.x, g.y - s.y) / a->GetSpeed()));
  }
}

// Crystals B stop at the shorter of their two lists (said once); the
// action still runs its counts and ends.
TEST_F(AnnisTest, ShortCrystalListsEndTheSingleCrystalsAtTheShorterOne) {
  CommonMultiPartsEnemyAnnis* a = Fighting({{kAny, 32}});
  ASSERT_NE(a, nullptr);
  a->snow_cristal_b_direction.resize(2);
  ASSERT_TRUE(Until(a, Action::SnowCristalB));
  int made = 0;
  while (a->GetActionState() == Action::SnowCristalB) {
    t.Step();
    made += static_cast<int>(NewChildren<game::CommonEnemyAnnisSnowCristal>(kCrystal).size());
  }
  EXPECT_EQ(made, 2);
  int said = 0;
  for (const auto& e : t.b.world.log.Entries())
    said += e.line.find("snow_cristal_b_direction") != std::string::npos;
  EXPECT_EQ(said, 1);
}

// Crystals C: the boss walks its path from the crystal point, leaving a
// crystal on counts 179, 359, ... that follows its own route; then it
// vanishes, waits hidden and comes back, hittable, where the action began.
TEST_F(AnnisTest, CrystalsCFollowTheirRouteAndTheBossComesBackWhereItBegan) {
  CommonMultiPartsEnemyAnnis* a = Fighting({{kAny, 33}});
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(Until(a, Action::SnowCristalC));
  const float x0 = a->x, y0 = a->y;
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 3; }, 1000), -1);
  const engine::Vec2 from = a->snow_cristal_pos_c + a->snow_cristal_c_create_pos;
  std::vector<game::CommonEnemyAnnisSnowCristal*> crystals;
  int since_made = -1;
  while (a->ActionPhase() == 3) {
    t.Step();
    const auto made = NewChildren<game::CommonEnemyAnnisSnowCristal>(kCrystal);
    if (!made.empty()) since_made = 0;
    crystals.insert(crystals.end(), made.begin(), made.end());
    // Set up and growing in, it stands at its start with its route.
    if (since_made >= 0 && ++since_made == 3) {
      EXPECT_TRUE(crystals.back()->HasRoute());
      EXPECT_FLOAT_EQ(crystals.back()->x, from.x);
      EXPECT_FLOAT_EQ(crystals.back()->y, from.y);
    }
  }
  // The last leg's last step stands one step short of its point.
  const engine::Vec2 end = a->snow_cristal_c_move_destinations.back();
  const engine::Vec2 before =
      a->snow_cristal_c_move_destinations[a->snow_cristal_c_move_destinations.size() - 2];
  const float last_step = std::hypot(end.x - before.x, end.y - before.y) /
                          static_cast<float>(a->snow_cristal_c_move_durations.back());
  EXPECT_NEAR(std::hypot(a->x - end.x, a->y - end.y), last_step, 1e-3f);
  int legs = 0;
  for (int d : a->snow_cristal_c_move_durations) legs += d + 1;
  EXPECT_EQ(static_cast<int>(crystals.size()), legs / a->snow_cristal_c_attack_duration);
  t.Step(2);
  EXPECT_TRUE(a->IsMuteki()) << "vanishing";
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 7; }, 2000), -1);
  EXPECT_FLOAT_EQ(a->x, x0);
  EXPECT_FLOAT_EQ(a->y, y0);
  EXPECT_FALSE(a->IsMuteki());
  EXPECT_FLOAT_EQ(a->scale.Get()->LocalScale().x, 1.0f);
}

// A stun during a pause ends it (the next step after the stun draws anew).
TEST_F(AnnisTest, AStunEndsAPause) {
  CommonMultiPartsEnemyAnnis* a = Fighting({{kAny, 11}});
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(Until(a, Action::ShootA));
  t.Step(10);
  kind_test::StunByHit(t.b, a);
  EXPECT_EQ(a->GetActionState(), Action::None);
  EXPECT_EQ(a->anime_controller_sub.Get()->CurrentState(), "None");
}

}  // namespace
