#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/battle/map/BattleMapCustomController00010510.h"
#include "game/bosses/CommonEnemyWeaponOneStop.h"
#include "game/bosses/CommonMultiPartsEnemyDianaII.h"
#include "game/data/MenuGameData.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/BattleMagicCircle.h"
#include "game/enemies/BattleMagicCircleFactory.h"
#include "game/enemies/EnemyMultiPartsAnimeController.h"
#include "tests/bosses/BossTestSupport.h"
#include "tests/enemies/EnemyReactionTestSupport.h"
#include "tests/support/game/FightArea.h"

using game::CommonMultiPartsEnemyDianaII;
using Action = game::CommonMultiPartsEnemyDianaII::ActionState;
using MpState = game::CommonMultiPartsEnemy::State;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

constexpr int kDianaII = 100152;
constexpr int kMoonArea = 10510;
constexpr int kAny = kind_test::AreaBattle::kAnyValue;

float Wrap(float degree) {
  float d = std::fmod(degree, 360.0f);
  return d < 0 ? d + 360.0f : d;
}

// The second form of area 10510's final boss at (0, 0), as its portal
// brings it, made from its pooled template.
class DianaIITest : public ::testing::Test {
 protected:
  CommonMultiPartsEnemyDianaII* Spawn(boss_test::BossBattle& b, int vital = 30, int atk = 30, int def = 30) {
    auto* d = b.b.Spawn<CommonMultiPartsEnemyDianaII>(kDianaII, 0, 0, vital, atk, def);
    if (d != nullptr) b.StepUntil([d] { return d->GetState() != MpState::INIT; }, 5);
    return d;
  }
  // Through its entrance with no talk: the first controllable step comes next.
  CommonMultiPartsEnemyDianaII* Fighting(int action_no) {
    if (!t.NoTalks() || !t.b.ScriptLottery(kDianaII, {{kAny, action_no}})) return nullptr;
    CommonMultiPartsEnemyDianaII* d = Spawn(t);
    if (d == nullptr) return nullptr;
    t.StepUntil([d] { return d->GetState() == MpState::CONTROLLABLE; }, 400);
    return d;
  }
  bool Until(CommonMultiPartsEnemyDianaII* d, Action a, int phase = 0, int limit = 3000) {
    return t.StepUntil([=] { return d->GetActionState() == a && d->ActionPhase() == phase; }, limit) != -1;
  }
  static std::vector<std::string> Clips(const CommonMultiPartsEnemyDianaII& d) {
    std::vector<std::string> out;
    for (const auto* rig :
         {&d.anime_controller, &d.anime_body, &d.anime_cushion, &d.anime_hand_l, &d.anime_hand_r})
      out.push_back(rig->Get() != nullptr ? rig->Get()->GetPlayingAnime() : std::string("(no rig)"));
    return out;
  }
  boss_test::BossBattle t{kMoonArea};
};

// The appear clip on all five rigs for 240 steps, "Idle" for 60 more, then
// the fight, its HP gauge open to hits.
TEST_F(DianaIITest, PlaysItsAppearClipOnAllRigsThenFights) {
  ASSERT_TRUE(t.Ready());
  ASSERT_TRUE(t.NoTalks());
  CommonMultiPartsEnemyDianaII* d = Spawn(t);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Clips(*d), std::vector<std::string>(5, "Appear"));
  t.Step(240);
  EXPECT_EQ(d->AppearPhase(), 0);
  t.Step();
  EXPECT_EQ(Clips(*d), std::vector<std::string>(5, "Idle"));
  t.Step(60);
  EXPECT_EQ(d->GetState(), MpState::APPEAR);
  t.Step();
  EXPECT_EQ(d->GetState(), MpState::CONTROLLABLE);
  EXPECT_EQ(d->state, EState::CONTROLABLE);
}

// Below 60 % and below 30 % of HPMax it stuns itself once each, strictly
// below, one threshold per controllable step: a drop across both gives the
// second stun on the first controllable step after the first has ended. A
// stun leaves the running action where it stood, all rigs in "Idle".
TEST_F(DianaIITest, StunsBelowSixtyAndThirtyPercentOncePerStep) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyDianaII* d = Fighting(1);
  ASSERT_NE(d, nullptr);
  const int max = 1000;
  d->HPMax = max;
  d->HP = 600;
  t.Step(3);
  EXPECT_EQ(d->state, EState::CONTROLABLE) << "exactly 60 % does not stun";
  EXPECT_EQ(d->LotPhase(), 0);

  d->HP = max * 29 / 100;
  t.Step();
  EXPECT_EQ(d->state, EState::STUN);
  EXPECT_EQ(d->LotPhase(), 1);
  EXPECT_EQ(Clips(*d), std::vector<std::string>(5, "Idle"));
  EXPECT_EQ(d->GetActionState(), Action::Wait) << "the action is not ended";
  const int stun = t.StepUntil([d] { return d->state != EState::STUN; }, 400);
  EXPECT_GT(stun, 100);
  EXPECT_EQ(d->LotPhase(), 1);
  t.Step();
  EXPECT_EQ(d->state, EState::STUN) << "the second threshold on the first step after the first stun";
  EXPECT_EQ(d->LotPhase(), 2);
  ASSERT_NE(t.StepUntil([d] { return d->state != EState::STUN; }, 400), -1);
  t.Step(200);
  EXPECT_EQ(d->LotPhase(), 2);
  EXPECT_EQ(d->state, EState::CONTROLABLE) << "no third stun";
}

// Bubble: one arm below count 275, two mirrored arms from 275, 8 degrees a
// step with the lap of 45; a shot every 6 steps from count 0 to 354.
TEST_F(DianaIITest, BubbleTurnsOneArmThenTwo) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyDianaII* d = Fighting(10);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(Until(d, Action::Bubble, 1));
  std::vector<int> volleys;
  for (int guard = 0; guard < 400 && d->ActionPhase() == 1; ++guard) {
    const int cnt = d->ActionCnt();
    t.Step();
    const auto shots = t.Queued(CommonMultiPartsEnemyDianaII::kBubble);
    if (shots.empty()) continue;
    volleys.push_back(cnt);
    SCOPED_TRACE("count " + std::to_string(cnt));
    EXPECT_EQ(shots.size(), cnt < 275 ? 1u : 2u);
    t.Step();
    auto made = t.b.NewBullets(CommonMultiPartsEnemyDianaII::kBubble);
    ASSERT_EQ(made.size(), shots.size());
    std::vector<float> got, want{Wrap(270.0f + 8.0f * static_cast<float>(cnt))};
    if (shots.size() == 2) want.push_back(Wrap(270.0f - 8.0f * static_cast<float>(cnt)));
    for (auto* b : made) got.push_back(Wrap(b->Degree()));
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.05f);
    if (cnt + 1 < 360) {
      // The step after the volley has been taken: its count had no shot.
      EXPECT_NE((cnt + 1) % 6, 0);
    }
  }
  ASSERT_FALSE(volleys.empty());
  EXPECT_EQ(volleys.front(), 0);
  EXPECT_EQ(volleys.back(), 354);
}

// A stun during Needle's third wave resumes that wave at its count.
TEST_F(DianaIITest, AStunDuringTheThirdNeedleWaveResumesIt) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyDianaII* d = Fighting(11);
  ASSERT_NE(d, nullptr);
  ASSERT_GE(d->needle_start_degrees.size(), 3u);
  ASSERT_TRUE(Until(d, Action::Needle, 4));
  t.Step(20);
  const int cnt = d->ActionCnt();
  d->Stun();
  ASSERT_NE(t.StepUntil([d] { return d->state != EState::STUN; }, 400), -1);
  EXPECT_EQ(d->GetActionState(), Action::Needle);
  EXPECT_EQ(d->ActionPhase(), 4);
  EXPECT_GE(d->ActionCnt(), cnt);
  EXPECT_LE(d->ActionCnt(), cnt + 1);
  // And the wave goes on firing fans of seven.
  int fans = 0;
  for (int i = 0; i < 40; ++i) {
    t.Step();
    const auto shots = t.Queued(CommonMultiPartsEnemyDianaII::kNeedle);
    if (shots.empty()) continue;
    ++fans;
    EXPECT_EQ(shots.size(), 7u);
  }
  EXPECT_GT(fans, 0);
}

// MiniSun's first sun goes left (180 degrees), its second right (0).
TEST_F(DianaIITest, MiniSunSendsItsSunsLeftThenRight) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyDianaII* d = Fighting(13);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(Until(d, Action::MiniSun, 1));
  std::vector<float> degrees;
  for (int i = 0; i < 800 && d->GetActionState() == Action::MiniSun; ++i) {
    t.Step();
    for (auto* b : t.b.NewBullets(CommonMultiPartsEnemyDianaII::kSun)) degrees.push_back(Wrap(b->Degree()));
  }
  ASSERT_EQ(degrees.size(), 2u);
  EXPECT_NEAR(degrees[0], 180.0f, 0.01f);
  EXPECT_NEAR(degrees[1], 0.0f, 0.01f);
}

// PolterGeist: 13 flying weapons (counts 0, 15, ..., 180), not 12, of the
// three kinds from 100123 on. A weapon part is placed on an arc from 15 to
// 165 degrees 350 away from the familiar's tile and stands one interval less
// than the one before, 330 down to 150 steps, so that all of them dash
// together.
TEST_F(DianaIITest, PolterGeistRaisesThirteenWeaponsOnAnArcAroundTheFamiliar) {
  ASSERT_TRUE(t.Ready());
  t.b.FamiliarAt(1, 2);
  CommonMultiPartsEnemyDianaII* d = Fighting(27);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(Until(d, Action::PolterGeist, 0));
  struct Seen {
    const game::EnemyObject* enemy;
    int made_at;
    float x, y;  // where it stood on its first step, placed by its own start
    int looks;
  };
  std::vector<Seen> seen;
  const auto look = [&](int ran) {
    for (const auto& ref : game::BattleEnemyManager::Instance(*t.b.world)->EnemyList()) {
      const game::EnemyObject* e = ref.Get();
      if (e == nullptr || e->mst_id < CommonMultiPartsEnemyDianaII::kWeaponFirst ||
          e->mst_id >=
              CommonMultiPartsEnemyDianaII::kWeaponFirst + CommonMultiPartsEnemyDianaII::kWeaponKinds ||
          std::any_of(seen.begin(), seen.end(), [e](Seen& s) {
            if (s.enemy != e) return false;
            if (++s.looks == 2) s.x = e->x, s.y = e->y;
            return true;
          }))
        continue;
      seen.push_back({e, ran, e->x, e->y, 1});
    }
  };
  look(0);  // the step of count 0 has run
  for (int i = 0; i < 260 && d->GetActionState() == Action::PolterGeist; ++i) {
    const int ran = d->ActionCnt();
    t.Step();
    look(ran);
  }
  ASSERT_EQ(seen.size(), 13u);
  for (std::size_t n = 0; n < seen.size(); ++n) {
    SCOPED_TRACE("weapon " + std::to_string(n));
    EXPECT_EQ(seen[n].made_at, static_cast<int>(n) * 15);
    const auto* w = dynamic_cast<const game::CommonEnemyWeaponOneStop*>(seen[n].enemy);
    if (w == nullptr) continue;  // a template without the weapon part is made and left alone
    EXPECT_EQ(w->StopFrame(), 330 - static_cast<int>(n) * 15);
    const float arc = std::atan2(seen[n].y - 100.0f, seen[n].x - 50.0f) * 57.29578f;
    EXPECT_NEAR(arc, 15.0f + static_cast<float>(n) * 12.5f, 1.0f);
    EXPECT_NEAR(std::hypot(seen[n].x - 50.0f, seen[n].y - 100.0f), 350.0f, 6.0f);
  }
}

int Warnings(const kind_test::AreaBattle& b, std::string_view text) {
  int n = 0;
  for (const auto& e : b.world.log.Entries())
    n += e.level == engine::LogLevel::Warning && e.line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

// Template arrays that are too short: Needle waves end at the shortest wave
// array and shots past the speed adds add nothing; pattern C reads the last
// speed past the end; no thunder point ends that phase at once. Each is
// warned once.
TEST_F(DianaIITest, ShortTemplateArraysEndOrHoldWithOneWarning) {
  ASSERT_TRUE(t.Ready());
  {
    SCOPED_TRACE("Needle");
    CommonMultiPartsEnemyDianaII* d = Fighting(11);
    ASSERT_NE(d, nullptr);
    d->needle_waits.resize(1);
    d->needle_way_speed_adds = {1, 1};
    ASSERT_TRUE(Until(d, Action::Needle, 0));
    std::vector<float> speeds;
    int steps = 0;
    while (d->GetActionState() == Action::Needle && steps < 1000) {
      t.Step();
      ++steps;
      EXPECT_LE(d->ActionPhase(), 1) << "only the first wave";
      for (auto* b : t.b.NewBullets(CommonMultiPartsEnemyDianaII::kNeedle)) speeds.push_back(b->Speed());
    }
    EXPECT_NE(d->GetActionState(), Action::Needle) << "ended after its pause";
    EXPECT_LT(steps, d->needle_durations[0] + d->needle_waits[0] + 3);
    ASSERT_GE(speeds.size(), 7u);
    EXPECT_FLOAT_EQ(speeds[0], d->needle_speed + 1);
    EXPECT_FLOAT_EQ(speeds[6], d->needle_speed) << "a shot past the adds adds 0";
    EXPECT_EQ(Warnings(t.b, "Needle wave arrays serve 1 of 3"), 1);
    EXPECT_EQ(Warnings(t.b, "needle_way_speed_adds has 2 of 7"), 1);
  }
  {
    SCOPED_TRACE("Thunder");
    boss_test::BossBattle b{kMoonArea};
    ASSERT_TRUE(b.Ready());
    ASSERT_TRUE(b.NoTalks() && b.b.ScriptLottery(kDianaII, {{kAny, 25}}));
    CommonMultiPartsEnemyDianaII* d = Spawn(b);
    ASSERT_NE(d, nullptr);
    d->thunder_points.clear();
    ASSERT_NE(
        b.StepUntil([d] { return d->GetActionState() == Action::Thunder && d->ActionPhase() == 2; }, 1000),
        -1);
    b.Step();
    EXPECT_EQ(d->ActionPhase(), 3);
    EXPECT_TRUE(b.Queued(CommonMultiPartsEnemyDianaII::kThunder).empty());
  }
  {
    SCOPED_TRACE("pattern C");
    boss_test::BossBattle b{kMoonArea};
    ASSERT_TRUE(b.Ready());
    ASSERT_TRUE(b.NoTalks() && b.b.ScriptLottery(kDianaII, {{kAny, 31}}));
    CommonMultiPartsEnemyDianaII* d = Spawn(b);
    ASSERT_NE(d, nullptr);
    d->final_pattern_c_degrees = {0, 10, 20};
    d->final_pattern_c_speeds = {2, 5};
    ASSERT_NE(
        b.StepUntil([d] { return d->GetActionState() == Action::Final && d->ActionPhase() == 3; }, 3000), -1);
    b.b.NewBullets(CommonMultiPartsEnemyDianaII::kCircleOrb);  // pattern B's circles
    std::vector<std::vector<float>> volleys;                   // the speeds of each step's new orbs
    for (int i = 0; i < 60; ++i) {
      b.Step();
      std::vector<float> v;
      for (auto* orb : b.b.NewBullets(CommonMultiPartsEnemyDianaII::kCircleOrb)) v.push_back(orb->Speed());
      if (!v.empty()) volleys.push_back(v);
    }
    // Volleys n = 1, 2, ... of ten shots: speed entry (n / 2) mod 3, the last past the end.
    ASSERT_GE(volleys.size(), 5u);
    const float want[] = {2, 5, 5, 5, 5};
    for (std::size_t v = 0; v < 5; ++v) {
      EXPECT_EQ(volleys[v].size(), 10u);
      for (float speed : volleys[v]) EXPECT_FLOAT_EQ(speed, want[v]) << "volley " << v + 1;
    }
    EXPECT_EQ(Warnings(b.b, "final_pattern_c_speeds has 2 entries"), 1);
  }
}

// The final barrage: pattern A's four emitters start at -90, 0, 90 and 180
// degrees around the crystal (160 away) on its count 0; pattern B's first
// circle comes on count 30, its first fans on count 4, and a count that is
// a multiple of both fires the circle first; pattern C's first volley is on
// count 4.
TEST_F(DianaIITest, TheFinalBarrageStartsEachPatternOnItsCount) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyDianaII* d = Fighting(31);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(Until(d, Action::Final, 0));
  ASSERT_NE(t.StepUntil([d] { return d->ActionPhase() == 1; }, 200), -1);
  EXPECT_TRUE(t.Queued(CommonMultiPartsEnemyDianaII::kBarrageOrb).empty())
      << "the wait ends without a volley";
  EXPECT_EQ(d->ActionCnt(), 0) << "pattern A begins at count 0";
  const engine::Vec3 crystal = d->CrystalPoint();
  t.Step();
  const auto a = t.Queued(CommonMultiPartsEnemyDianaII::kBarrageOrb);
  ASSERT_EQ(a.size(), 12u) << "four emitters of three shots";
  std::vector<std::pair<float, float>> emitters;
  for (const auto& r : a)
    if (std::none_of(emitters.begin(), emitters.end(), [&](const auto& e) {
          return std::fabs(e.first - r.x) < 0.01f && std::fabs(e.second - r.y) < 0.01f;
        }))
      emitters.emplace_back(r.x, r.y);
  ASSERT_EQ(emitters.size(), 4u);
  const float want[][2] = {{0, -160}, {160, 0}, {0, 160}, {-160, 0}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(emitters[i].first - crystal.x, want[i][0], 0.05f) << i;
    EXPECT_NEAR(emitters[i].second - crystal.y, want[i][1], 0.05f) << i;
  }

  ASSERT_NE(t.StepUntil([d] { return d->ActionPhase() == 2; }, 500), -1);
  EXPECT_EQ(d->ActionCnt(), 1) << "pattern B begins at count 1";
  std::vector<int> circles, fans;
  bool circle_first = false;
  while (d->ActionPhase() == 2) {
    const int cnt = d->ActionCnt();
    t.Step();
    if (d->ActionPhase() != 2) break;
    const auto& pending = t.b.bullets->PendingRequests();
    int first_circle = -1, first_fan = -1;
    for (int i = 0; i < static_cast<int>(pending.size()); ++i) {
      if (pending[i].mst_id == CommonMultiPartsEnemyDianaII::kCircleOrb && first_circle < 0) first_circle = i;
      if (pending[i].mst_id == CommonMultiPartsEnemyDianaII::kBarrageOrb && first_fan < 0) first_fan = i;
    }
    if (first_circle >= 0) circles.push_back(cnt);
    if (first_fan >= 0) fans.push_back(cnt);
    if (cnt == 60) circle_first = first_circle >= 0 && first_fan > first_circle;
  }
  ASSERT_FALSE(circles.empty());
  ASSERT_FALSE(fans.empty());
  EXPECT_EQ(circles.front(), 30);
  EXPECT_EQ(fans.front(), 4);
  EXPECT_TRUE(circle_first) << "count 60 fires the circle, then the fans";

  ASSERT_EQ(d->ActionPhase(), 3);
  int first_c = -1;
  for (int i = 0; i < 20 && first_c < 0; ++i) {
    const int cnt = d->ActionCnt();
    t.Step();
    if (!t.Queued(CommonMultiPartsEnemyDianaII::kCircleOrb).empty()) first_c = cnt;
  }
  EXPECT_EQ(first_c, 4);
  ASSERT_NE(t.StepUntil([d] { return d->GetActionState() != Action::Final; }, 1200), -1);
}

// The death: the explosion shows on death count 200 of its vanish; at 240
// the body hides and, with no continue used, the moon backdrop shows (the
// apple closing is remembered) before the music and the talk. Music 11, the
// custom talk with parameter 1, then a None portal at (0, 0) brings the
// moon-clock boss 360 steps later as an extra boss with ten levels more in
// each stat and its music 18, the warning looping. After a continue: music
// 13, the custom talk with parameter 0 and no extra boss.
TEST_F(DianaIITest, DiesInAnExplosionAndForksOnTheContinue) {
  for (const bool continued : {false, true}) {
    SCOPED_TRACE(continued ? "after a continue" : "no continue");
    boss_test::BossBattle b{kMoonArea};
    ASSERT_TRUE(b.Ready());
    ASSERT_TRUE(b.b.ScriptLottery(kDianaII, {{kAny, 1}}));
    if (continued) b.b.scene->DoContinue();
    auto* moon = game::BattleMapCustomController::Find<game::BattleMapCustomController00010510>(*b.b.world);
    ASSERT_NE(moon, nullptr) << "area 10510's map carries its script";
    game::MenuGameData::Instance(*b.b.world).IsAppleDefeat = false;
    CommonMultiPartsEnemyDianaII* d = Spawn(b, 31, 32, 33);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(b.StepUntil(
                  [&] {
                    testing_support::TapBattleTalk(*b.b.world);
                    return d->state == EState::CONTROLABLE &&
                           b.BattleState() == game::Scene_Battle::STATE::CONTROLABLE;
                  },
                  1200),
              -1);
    d->HP = 1;
    d->SP = 1000000;
    kind_test::Shoot(b.b, d, kind_test::kSwordAttack);
    ASSERT_NE(b.StepUntil([d] { return d->state == EState::DEAD; }, 10), -1);
    EXPECT_EQ(Clips(*d), std::vector<std::string>(5, "Vanish"));
    const std::size_t log_from = b.b.world.log.Entries().size();
    int explosion_at = -1, moon_at = -1, music_at = -1;
    for (int step = 1; step <= 500 && music_at < 0; ++step) {
      b.Step();
      if (explosion_at < 0 && d->dead_explosion_root->activeSelf()) explosion_at = step;
      if (moon_at < 0 && game::MenuGameData::Instance(*b.b.world).IsAppleDefeat) {
        moon_at = step;
        EXPECT_FALSE(d->dead_vanish_root->activeSelf());
        EXPECT_LT(d->DeadPhase(), 3) << "before the music";
      }
      if (d->DeadPhase() >= 4) music_at = step;
    }
    // Phase 0 runs in the step of the killing hit; phase 1 counts 0 on the next.
    EXPECT_EQ(explosion_at, 201);
    EXPECT_EQ(moon_at, continued ? -1 : 241);
    EXPECT_NE(b.BgmClip().find(continued ? "bgm_13_win" : "bgm_11_final_boss"), std::string::npos)
        << b.BgmClip();
    EXPECT_EQ(b.StepUntil(
                  [&] {
                    testing_support::TapBattleTalk(*b.b.world);
                    return d->state == EState::END;
                  },
                  1200) != -1,
              true);
    std::string talks;
    const auto& entries = b.b.world.log.Entries();
    for (std::size_t i = log_from; i < entries.size(); ++i)
      if (entries[i].line.find("talk group") != std::string::npos) talks += entries[i].line + "\n";
    EXPECT_NE(talks.find(continued ? "talk group 6" : "talk group 6501"), std::string::npos) << talks;

    const game::BattleMagicCircle* portal = nullptr;
    for (const auto& ref : game::BattleMagicCircleFactory::Instance(*b.b.world)->ActiveList())
      if (ref.Get() != nullptr && ref->Table().enemy_id == CommonMultiPartsEnemyDianaII::kExtraBoss)
        portal = ref.Get();
    if (continued) {
      EXPECT_EQ(portal, nullptr);
      continue;
    }
    ASSERT_NE(portal, nullptr);
    const auto& row = portal->Table();
    EXPECT_EQ(row.bosstype, game::BossType::ExtraBoss1);
    EXPECT_EQ(row.lv_vital, 41);
    EXPECT_EQ(row.lv_atk, 42);
    EXPECT_EQ(row.lv_def, 43);
    EXPECT_EQ(row.bgm, 18);
    EXPECT_EQ(row.pos_x, 0);
    EXPECT_EQ(row.pos_y, 0);
    EXPECT_EQ(portal->DelayFrame(), 360);
    const auto extra_boss = [&] {
      for (const auto& e : game::BattleEnemyManager::Instance(*b.b.world)->EnemyList())
        if (e.Get() != nullptr && e->mst_id == CommonMultiPartsEnemyDianaII::kExtraBoss) return true;
      return false;
    };
    EXPECT_FALSE(extra_boss());
    b.Step(30);
    EXPECT_NE(b.BgmClip().find("bgm_16_boss_warning_loop"), std::string::npos) << b.BgmClip();
    const int arrived = b.StepUntil(extra_boss, 400);
    for (const auto& e : b.b.world.log.Entries())
      if (e.level >= engine::LogLevel::Error) ADD_FAILURE() << e.line;
    EXPECT_GE(arrived, 320);
    EXPECT_LE(arrived, 340);
  }
}

}  // namespace
