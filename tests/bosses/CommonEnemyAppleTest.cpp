#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/battle/map/BattleMapController.h"
#include "game/battle/map/BattleMapCustomController00010510.h"
#include "game/bosses/CommonEnemyApple.h"
#include "game/bosses/CommonEnemyAppleSpear.h"
#include "game/bosses/CommonEnemyWarpMachine.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyFactory.h"
#include "tests/bosses/BossTestSupport.h"
#include "tests/enemies/EnemyReactionTestSupport.h"

using game::CommonEnemyApple;
using game::CommonEnemyAppleSpear;
using game::CommonEnemyWarpMachine;
using Action = game::CommonEnemyApple::ActionState;
using Anime = game::CommonEnemyApple::AnimeType;
using EState = game::EnemyObject::EnemyObjectState;
using WState = game::CommonEnemy::State;

namespace {

constexpr int kApple = 100153;
constexpr int kSpear = 100156;
constexpr int kMachine = 100157;
constexpr int kMoonArea = 30104;
constexpr int kAny = kind_test::AreaBattle::kAnyValue;
constexpr int kStartTileX = 0, kStartTileY = -5;  // the moon tower's familiar start

// The moon-clock boss of the moon tower's template, made as its boss row
// makes it (an extra boss, its gauge a boss gauge), the familiar on the
// map's start tile.
class AppleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.Ready());
    t.b.FamiliarAt(kStartTileX, kStartTileY);
  }
  CommonEnemyApple* Make() {
    game::MstBattleEnemyTable row;
    row.enemy_id = kApple;
    row.pos_x = 0;
    row.pos_y = 4;
    row.lv_vital = row.lv_atk = row.lv_def = 12;
    row.bosstype = game::BossType::ExtraBoss1;
    game::EnemyObject* source = t.b.table->GetPoolEnemy(kApple);
    EXPECT_NE(source, nullptr);
    if (source == nullptr) return nullptr;
    return dynamic_cast<CommonEnemyApple*>(game::EnemyFactory::Instance(*t.b.world)->Create(row, source, 0));
  }
  // Through its drop, laugh and (absent) talk with a scripted lottery: the
  // next step is its first controllable one.
  CommonEnemyApple* Fighting(const std::vector<std::pair<int, int>>& lottery) {
    if (!t.NoTalks() || !t.b.ScriptLottery(kApple, lottery)) return nullptr;
    CommonEnemyApple* a = Make();
    if (a == nullptr) return nullptr;
    if (t.StepUntil([a] { return a->state == EState::CONTROLABLE; }, 400) == -1) return nullptr;
    return a;
  }
  game::BattleMapCustomController00010510* Moon() {
    return game::BattleMapCustomController::Find<game::BattleMapCustomController00010510>(*t.b.world);
  }
  float MaskX() { return Moon()->moon_mask.Get()->LocalPosition().x; }
  float RootRot() { return Moon()->far_bg_moon_root.Get()->LocalRotation(); }
  int Kills(int id) {
    const int* n = game::BattleEnemyManager::Instance(*t.b.world)->EnemyDeadCountList().Find(id);
    return n == nullptr ? 0 : *n;
  }
  template <class Kind>
  std::vector<Kind*> Living(int id) {
    std::vector<Kind*> out;
    for (const auto& ref : game::BattleEnemyManager::Instance(*t.b.world)->EnemyList())
      if (ref && ref->mst_id == id && ref->state != EState::DEAD && ref->state != EState::END)
        if (auto* k = dynamic_cast<Kind*>(ref.Get())) out.push_back(k);
    return out;
  }
  int RunOutPhase(CommonEnemyApple* a, int phase, int limit) {
    return t.StepUntil([a, phase] { return a->ActionPhase() != phase; }, limit);
  }
  bool Logged(engine::LogLevel level, std::string_view text) { return t.b.world.log.Contains(level, text); }
  // Steps while the boss runs action a; the steps taken, -1 past the limit.
  int RunOut(CommonEnemyApple* a, Action s, int limit) {
    return t.StepUntil([a, s] { return a->GetActionState() != s; }, limit);
  }

  boss_test::BossBattle t{kMoonArea};
};

// Without the moon map's script the boss leaves on its first step: no talk,
// no kill, no drops, and its boss gauge closed (a gauge left open would
// stand on screen and push later boss gauges up).
TEST_F(AppleTest, WithoutTheMoonScriptItLeavesOnItsFirstStepWithItsGaugeClosed) {
  game::BattleMapCustomController00010510* moon = Moon();
  ASSERT_NE(moon, nullptr) << "the moon tower's map carries the moon script";
  t.b.world->Destroy(moon);
  t.Step();
  ASSERT_EQ(Moon(), nullptr);
  CommonEnemyApple* a = Make();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->HPGauge(), nullptr);
  t.Step();
  EXPECT_EQ(a->state, EState::END);
  EXPECT_EQ(a->HPGauge(), nullptr);
  t.Step(5);
  EXPECT_EQ(Kills(kApple), 0);
  EXPECT_FALSE(Logged(engine::LogLevel::Info, "talk group 6601"));
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "no moon script"));
}

// The drop over 120 steps from 1200 down its curve, the landing with the
// laugh for 120, the 45-step wait, then the entry talk and CONTROLABLE.
TEST_F(AppleTest, ItDropsLaughsWaitsAndTalksBeforeItFights) {
  CommonEnemyApple* a = Make();
  ASSERT_NE(a, nullptr);
  t.Step();
  ASSERT_EQ(a->GetState(), WState::APPEAR);
  EXPECT_FLOAT_EQ(a->high, 1200);
  EXPECT_FLOAT_EQ(MaskX(), a->MoonPos2);
  EXPECT_FLOAT_EQ(RootRot(), 0);
  float last = a->high;
  int drop = 0;
  while (a->high > 0 && drop < 200) {
    t.Step();
    ++drop;
    EXPECT_LE(a->high, last);
    last = a->high;
    EXPECT_FLOAT_EQ(a->higher_position.Get()->LocalPosition().y, a->high);
  }
  EXPECT_EQ(drop, 121) << "120 drop steps and the landing";
  EXPECT_EQ(a->LastAnimeIndex(), a->AnimeTableSpearON[static_cast<int>(Anime::Laugh)]);
  EXPECT_EQ(t.StepUntil([a] { return a->LastAnimeIndex() == 0; }, 200), 121) << "the laugh, then Idle";
  EXPECT_EQ(a->state, EState::APPEAR);
  EXPECT_EQ(t.StepUntil([&] { return t.BattleState() == game::Scene_Battle::STATE::STORY; }, 100), 46);
  EXPECT_EQ(a->state, EState::CONTROLABLE);
  t.Step();
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "talk group 6601")) << "its before-battle talk";
  EXPECT_EQ(a->GetState(), WState::MOVE);
}

// A moon action fills its quarter: it ends on the step after the moon
// count reached 1800, the mask at the quarter's end and the moon turned
// once, and the quarter count rises.
TEST_F(AppleTest, AMoonActionEndsExactlyWhenItsQuarterIsFull) {
  CommonEnemyApple* a = Fighting({{0, 1}, {1, 5}});
  ASSERT_NE(a, nullptr);
  t.Step();
  ASSERT_EQ(a->GetActionState(), Action::Phase1A);
  int moon = a->MoonCnt();
  int steps = 1;
  while (a->GetActionState() == Action::Phase1A && steps < 2500) {
    const int before = a->MoonCnt();
    t.Step();
    ++steps;
    if (a->GetActionState() == Action::Phase1A) {
      EXPECT_LE(a->MoonCnt(), before + 1);
      EXPECT_NEAR(MaskX(), a->MoonPos2 + (a->MoonPos3 - a->MoonPos2) * a->MoonCnt() / 1800.0f, 1e-3f);
      EXPECT_NEAR(RootRot(), -360.0f * a->MoonCnt() / 1800.0f, 1e-3f);
      moon = a->MoonCnt();
    }
  }
  EXPECT_EQ(moon, 1800);
  EXPECT_EQ(a->GetApplePhase(), 1);
  EXPECT_EQ(a->MoonCnt(), 0);
  EXPECT_FLOAT_EQ(MaskX(), a->MoonPos3);
  EXPECT_FLOAT_EQ(RootRot(), -360);
  // The next quarter draws from the second lottery group.
  t.Step();
  EXPECT_EQ(a->GetActionState(), Action::Phase2A);
}

// A quarter shorter than the action's own phases: the mask stops at the
// quarter's end while the root turns on, and the wait that finds the
// quarter full ends at once, without its laugh.
TEST_F(AppleTest, AnActionOutlastingItsQuarterEndsRightAfterItsPhases) {
  CommonEnemyApple* a = Fighting({{kAny, 2}});
  ASSERT_NE(a, nullptr);
  a->MoonPhaseDuration = 600;
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 2; }, 2000), -1);
  EXPECT_FLOAT_EQ(MaskX(), a->MoonPos4);
  EXPECT_LT(RootRot(), -360.0f * 2);
  const int clip = a->LastAnimeIndex();
  t.Step();
  EXPECT_EQ(a->GetActionState(), Action::None);
  EXPECT_EQ(a->GetApplePhase(), 1);
  EXPECT_NE(clip, a->AnimeTableSpearON[static_cast<int>(Anime::Laugh)]);
  EXPECT_EQ(a->LastAnimeIndex(), a->AnimeTableSpearON[static_cast<int>(Anime::Idle)]) << "no laugh";
}

// Point lists of unequal lengths: the star run and the spear circles use
// the shortest, each logged once; no warp points make no machine and the
// barrage still runs.
TEST_F(AppleTest, ShortPointListsUseTheShortestAndNoWarpPointsMakeNoMachine) {
  if (!t.NoTalks() || !t.b.ScriptLottery(kApple, {{kAny, 1}})) FAIL();
  CommonEnemyApple* a = Make();
  ASSERT_NE(a, nullptr);
  a->Phase1A_MovePosEnd.resize(2);
  a->Final1SpearRotates.resize(1);
  ASSERT_NE(t.StepUntil([a] { return a->state == EState::CONTROLABLE; }, 400), -1);
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "the star run uses 2 segments"));
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "the spear circles use 1 rings"));
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 2; }, 400), -1);
  EXPECT_EQ(RunOutPhase(a, 2, 1000), 2 * 80 + 1);
  a->Final2WarpPositions.clear();
  t.b.ScriptLottery(kApple, {{kAny, 21}});
  ASSERT_NE(t.StepUntil([a] { return a->GetActionState() == Action::PhaseFinal2; }, 3000), -1);
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 1; }, 100), -1);
  t.Step();
  EXPECT_TRUE(Living<CommonEnemyWarpMachine>(kMachine).empty());
  EXPECT_EQ(t.Queued(CommonEnemyApple::kStar).size(), 8u + 2u) << "the ring and the wave pair on count 0";
}

// The warp loop: 4 loops of 9 slots of 40 steps, warps in the first 6 of
// each, alternating horizontal and vertical across loops (the second loop
// starts vertical). Each warp vanishes at s (invulnerable), re-appears at
// s + 16 on its new point and can be hit again from s + 28; 1440 steps.
TEST_F(AppleTest, TheWarpLoopRunsItsSlotsFromTheAbsoluteCount) {
  CommonEnemyApple* a = Fighting({{kAny, 2}});
  ASSERT_NE(a, nullptr);
  t.b.FamiliarAt(5, -7);
  std::vector<int> vanish, appear, hittable;
  std::vector<std::pair<bool, bool>> moved;  // x changed, y changed at each appearance
  int steps = 0;
  while (a->ActionPhase() == 0 && steps < 2000) {
    const int c = a->ActionCnt();
    const bool muteki = a->IsMuteki();
    const float bx = a->x, by = a->y;
    t.Step();
    ++steps;
    if (a->ActionPhase() != 0) break;
    if (!muteki && a->IsMuteki()) vanish.push_back(c);
    if (muteki && !a->IsMuteki()) hittable.push_back(c);
    if (a->x != bx || a->y != by) {
      appear.push_back(c);
      moved.emplace_back(a->x != bx, a->y != by);
    }
  }
  EXPECT_EQ(steps, 1440 + 1);
  std::vector<int> slots;
  for (int loop = 0; loop < 4; ++loop)
    for (int k = 0; k < 6; ++k) slots.push_back(loop * 360 + k * 40);
  EXPECT_EQ(vanish, slots);
  ASSERT_EQ(appear.size(), slots.size());
  ASSERT_EQ(hittable.size(), slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(appear[i], slots[i] + 16);
    EXPECT_EQ(hittable[i], slots[i] + 28);
    const bool horizontal = (slots[i] / 40) % 2 == 0;
    EXPECT_EQ(moved[i], std::make_pair(horizontal, !horizontal)) << "slot at " << slots[i];
  }
  EXPECT_EQ(moved[6], std::make_pair(false, true)) << "the second loop starts with a vertical warp";
}

// The shots of the warp loops: the spiral fires only from a warp's
// re-appearance on, from the new point (here count 96 of the slot at 80);
// the rings fire 12 stars from each of the 5 points, 4 steps apart, every
// 110 steps.
TEST_F(AppleTest, SpiralsFireFromTheNewPointAndRingsFromTheirPoints) {
  CommonEnemyApple* a = Fighting({{kAny, 4}});
  ASSERT_NE(a, nullptr);
  std::vector<int> fired;
  while (a->GetActionState() != Action::Phase1D || a->ActionCnt() < 120) {
    const int c = a->ActionCnt();
    const bool running = a->GetActionState() == Action::Phase1D;
    t.Step();
    const auto stars = t.Queued(CommonEnemyApple::kStar);
    if (running && !stars.empty()) fired.push_back(c);
    if (c == 96 && running) {
      ASSERT_EQ(stars.size(), 1u);
      const float deg = 96 * a->Phase1D_BulletDegreeVal * 3.14159265f / 180;
      EXPECT_NEAR(stars[0].x, a->x + std::cos(deg) * 50, 1e-3f) << "from the point it re-appeared on";
      EXPECT_NEAR(stars[0].y, a->y + std::sin(deg) * 50, 1e-3f);
    }
  }
  for (int c : fired) {
    const int s = c / 40 * 40;
    EXPECT_GE(c - s, 16) << c;
    EXPECT_EQ(c % 3, 0) << c;
  }
  EXPECT_NE(std::find(fired.begin(), fired.end(), 96), fired.end());
  ASSERT_NE(RunOut(a, Action::Phase1D, 3000), -1);
  t.b.ScriptLottery(kApple, {{kAny, 8}});
  ASSERT_NE(t.StepUntil([a] { return a->GetActionState() != Action::None; }, 5), -1);
  ASSERT_EQ(a->GetActionState(), Action::Phase2D);
  std::vector<int> rings;
  for (int i = 1; i < 230; ++i) {
    const int c = a->ActionCnt();
    t.Step();
    const auto stars = t.Queued(CommonEnemyApple::kStar);
    if (stars.empty()) continue;
    rings.push_back(c);
    ASSERT_EQ(stars.size(), 12u);
    const engine::Vec2 p = a->Phase2D_BulletPositions[static_cast<std::size_t>(c % 110 / 4)];
    EXPECT_FLOAT_EQ(stars[0].x, p.x);
    EXPECT_FLOAT_EQ(stars[0].y, p.y);
  }
  // Count 0 ran in the step that drew the action.
  EXPECT_EQ(rings, (std::vector<int>{4, 8, 12, 16, 110, 114, 118, 122, 126, 220, 224, 228}));
}

// Phase3B's own order: the moon wait ends into a closing full moon, during
// which the moon stands still, and only then is the quarter counted.
TEST_F(AppleTest, TheLastMoonActionEndsWithAFullMoonBeforeTheQuarterCounts) {
  CommonEnemyApple* a = Fighting({{kAny, 10}});
  ASSERT_NE(a, nullptr);
  a->WarpLoopNum = 1;
  a->MoonPhaseDuration = 500;
  a->FullMoonDuration = 50;
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 3; }, 1000), -1);
  EXPECT_EQ(a->MoonCnt(), 500);
  EXPECT_EQ(a->GetApplePhase(), 0);
  t.Step();
  EXPECT_EQ(t.Queued(CommonEnemyApple::kFullMoonGlow).size(), 1u);
  EXPECT_EQ(RunOutPhase(a, 3, 100), 50);
  EXPECT_EQ(a->MoonCnt(), 500) << "the moon stood still";
  EXPECT_EQ(a->GetApplePhase(), 0);
  t.Step();
  EXPECT_EQ(a->GetActionState(), Action::None);
  EXPECT_EQ(a->GetApplePhase(), 1);
}

// Random move points: never within one tile of the familiar, a moved axis
// always changes and an unmoved one keeps the boss's value; 31 rejections
// give (0, 0).
TEST_F(AppleTest, RandomMovePositionsKeepOffTheFamiliarAndMove) {
  CommonEnemyApple* a = Fighting({{kAny, 26}});
  ASSERT_NE(a, nullptr);
  t.b.FamiliarAt(1, 1);
  a->x = 100;
  a->y = 100;
  struct Case {
    bool mx, my;
  };
  for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    for (int i = 0; i < 200; ++i) {
      const engine::Vec3 p = a->GetRandomMovePosition(c.mx, c.my);
      const int tx = static_cast<int>(p.x) / 50, ty = static_cast<int>(p.y) / 50;
      EXPECT_FALSE(std::abs(tx - 1) < 2 && std::abs(ty - 1) < 2) << p.x << ", " << p.y;
      EXPECT_EQ(p.x != 100, c.mx) << p.x;
      EXPECT_EQ(p.y != 100, c.my) << p.y;
      EXPECT_GE(std::fmin(p.x, p.y), -250);
      EXPECT_LE(std::fmax(p.x, p.y), 200);
    }
  }
  // Standing beside the familiar and moving on no axis, every draw is rejected.
  const engine::Vec3 none = a->GetRandomMovePosition(false, false);
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
}

// A full moon with the moon standing still, a normal throw whose two
// spears (counts 16 and 92) turn on the same step, random moves and the
// move back with the spear-less clips, the re-spear with the moon held,
// and the moon wait.
TEST_F(AppleTest, AThrowSendsTwoSpearsThatAttackTogetherAndTheBossGoesWithoutItsSpear) {
  CommonEnemyApple* a = Fighting({{kAny, 3}});
  ASSERT_NE(a, nullptr);
  a->FullMoonDuration = 60;
  a->FullMoonBulletFrame = 30;
  t.Step();
  ASSERT_EQ(a->GetActionState(), Action::Phase1C);
  EXPECT_EQ(t.Queued(CommonEnemyApple::kFullMoonGlow).size(), 1u);
  EXPECT_EQ(a->MoonCnt(), 0);
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 1; }, 100), -1);
  EXPECT_EQ(a->MoonCnt(), 0) << "the moon stands still during the full moon";
  std::vector<CommonEnemyAppleSpear*> spears;
  std::vector<int> made;
  int turned_both = -1, turned_first = -1;
  for (int step = 0; step < 400 && (turned_both == -1); ++step) {
    const int c = a->ActionCnt();
    t.Step();
    if (a->ActionPhase() == 1 && (c == 16 || c == 92)) made.push_back(c);
    spears = Living<CommonEnemyAppleSpear>(kSpear);
    int turning = 0;
    for (auto* s : spears) turning += s->ActionPhase() >= 3 ? 1 : 0;
    if (turning >= 1 && turned_first == -1) turned_first = step;
    if (turning == 2) turned_both = step;
    if (a->ActionPhase() >= 2) {
      EXPECT_FALSE(a->IsHaveSpear());
    }
  }
  EXPECT_EQ(made, (std::vector<int>{16, 92}));
  ASSERT_EQ(spears.size(), 2u);
  EXPECT_NE(turned_both, -1);
  EXPECT_EQ(turned_first, turned_both) << "both spears turn on the same step";
  EXPECT_EQ(spears[0]->Mode(), CommonEnemyAppleSpear::ActionMode::Normal);
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 2; }, 400), -1);
  // The random moves play the spear-less clips.
  std::vector<int> clips;
  while (a->ActionPhase() == 2) {
    t.Step();
    if (clips.empty() || clips.back() != a->LastAnimeIndex()) clips.push_back(a->LastAnimeIndex());
  }
  for (int clip : clips) EXPECT_TRUE(clip == 11 || clip == 14 || clip == 15) << clip;
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 4; }, 200), -1);
  const int moon = a->MoonCnt();
  t.Step();
  EXPECT_EQ(a->LastAnimeIndex(), 24) << "ReSpear";
  EXPECT_TRUE(a->IsHaveSpear());
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 5; }, 100), -1);
  EXPECT_EQ(a->MoonCnt(), moon) << "the moon stands still during the re-spear";
  EXPECT_EQ(a->LastAnimeIndex(), 0) << "Idle with the spear";
}

// With the spear out of hand every animation but the throws and the
// re-spear takes its spear-less clip.
TEST_F(AppleTest, WithoutItsSpearItPlaysTheSpearLessClips) {
  CommonEnemyApple* a = Fighting({{kAny, 3}});
  ASSERT_NE(a, nullptr);
  a->FullMoonDuration = 0;
  ASSERT_NE(t.StepUntil([a] { return !a->IsHaveSpear(); }, 100), -1);
  for (int i = 0; i < CommonEnemyApple::kAnimeTypes; ++i) {
    a->PlayAnime(static_cast<Anime>(i));
    EXPECT_EQ(a->LastAnimeIndex(), a->AnimeTableSpearOFF[i]) << i;
    const bool same = i == static_cast<int>(Anime::ThrowLR) || i == static_cast<int>(Anime::ThrowRL) ||
                      i == static_cast<int>(Anime::ReSpear);
    EXPECT_EQ(a->AnimeTableSpearOFF[i] == a->AnimeTableSpearON[i], same) << i;
  }
}

// A throw that finds no familiar aborts its action: the moon quarter
// starts again, the quarter count stays.
// Here the second of the funnel throws, with the moon count running.
TEST_F(AppleTest, AThrowWithNoFamiliarAbortsTheActionAndItsQuarter) {
  CommonEnemyApple* a = Fighting({{kAny, 7}});
  ASSERT_NE(a, nullptr);
  a->FullMoonDuration = 0;
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 1 && a->ActionCnt() == 50; }, 100), -1);
  EXPECT_EQ(a->MoonCnt(), 50);
  t.b.world->Destroy(&t.b.familiar->object());
  t.b.familiar = nullptr;
  ASSERT_NE(t.StepUntil([a] { return a->GetActionState() != Action::Phase2C; }, 10), -1);
  EXPECT_EQ(a->MoonCnt(), 0);
  EXPECT_EQ(a->GetApplePhase(), 0);
}

// A stun kills the spears and the machines and holds the action and the
// moon where they stood until it ends.
TEST_F(AppleTest, AStunFreezesTheMoonAndKillsTheChildren) {
  CommonEnemyApple* a = Fighting({{kAny, 3}});
  ASSERT_NE(a, nullptr);
  a->FullMoonDuration = 10;
  ASSERT_NE(t.StepUntil([this] { return Living<CommonEnemyAppleSpear>(kSpear).size() == 2; }, 300), -1);
  t.Step(20);
  const int moon = a->MoonCnt(), cnt = a->ActionCnt(), phase = a->ActionPhase();
  const float mask = MaskX();
  ASSERT_GT(moon, 0);
  a->Stun();
  t.Step();
  EXPECT_TRUE(Living<CommonEnemyAppleSpear>(kSpear).empty());
  EXPECT_EQ(Kills(kSpear), 2);
  for (int i = 0; i < 100; ++i) {
    t.Step();
    ASSERT_EQ(a->state, EState::STUN);
    EXPECT_EQ(a->MoonCnt(), moon);
    EXPECT_FLOAT_EQ(MaskX(), mask);
  }
  ASSERT_NE(t.StepUntil([a] { return a->state == EState::CONTROLABLE; }, 100), -1);
  t.Step();
  EXPECT_EQ(a->GetActionState(), Action::Phase1C);
  EXPECT_EQ(a->ActionPhase(), phase);
  EXPECT_EQ(a->ActionCnt(), cnt + 1);
  EXPECT_EQ(a->MoonCnt(), moon + 1);
}

// The warp, laugh and full-moon final actions run their phases to the end
// (warp loop 1441, warp back 41 and the closing laugh 121 steps; the laugh
// 241; the full moon 601 and its laugh 241) and leave the moon alone.
TEST_F(AppleTest, TheOtherFinalActionsRunTheirPhasesAndLeaveTheMoonAlone) {
  const struct {
    int action_no;
    Action state;
    int steps;
  } cases[] = {
      {22, Action::PhaseFinal3, 1441 + 41 + 121},
      {23, Action::PhaseFinal4, 1441 + 41 + 121},
      {24, Action::PhaseFinal5, 1441 + 41 + 121},
      {25, Action::PhaseFinal6, 1441 + 41 + 121},
      {26, Action::PhaseFinal7, 241},
      {27, Action::PhaseFinal8, 601 + 241},
  };
  CommonEnemyApple* a = Fighting({{kAny, 26}});
  ASSERT_NE(a, nullptr);
  const float mask = MaskX(), root = RootRot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action_no);
    ASSERT_TRUE(t.b.ScriptLottery(kApple, {{kAny, c.action_no}}));
    ASSERT_NE(t.StepUntil([a] { return a->GetActionState() == Action::None; }, 2000), -1);
    ASSERT_NE(t.StepUntil([a] { return a->GetActionState() != Action::None; }, 5), -1);
    ASSERT_EQ(a->GetActionState(), c.state);
    int steps = 1;
    while (a->GetActionState() == c.state && steps < 3000) {
      t.Step();
      ++steps;
      EXPECT_EQ(a->MoonCnt(), 0);
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(a->GetApplePhase(), 0);
    EXPECT_FLOAT_EQ(MaskX(), mask);
    EXPECT_FLOAT_EQ(RootRot(), root);
    EXPECT_FALSE(a->IsMuteki());
  }
}

// The spear circles: the familiar in the middle of the field, rings whose
// orbit turns +w for even rings and −w for odd ones, and the familiar back
// on its start tile at the end.
TEST_F(AppleTest, TheSpearRingsAlternateTheirOrbitAndTheFamiliarGoesBack) {
  CommonEnemyApple* a = Fighting({{kAny, 20}});
  ASSERT_NE(a, nullptr);
  t.Step();
  ASSERT_EQ(a->GetActionState(), Action::PhaseFinal1);
  EXPECT_EQ(t.b.familiar->tileX, 0);
  EXPECT_EQ(t.b.familiar->tileY, 0);
  EXPECT_FLOAT_EQ(t.b.familiar->x, 0);
  const auto effects = t.Queued(CommonEnemyApple::kWarpEffect);
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_FLOAT_EQ(effects[0].y, kStartTileY * 50 + 25);
  EXPECT_FLOAT_EQ(effects[1].y, 25);
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 3; }, 1000), -1);
  t.Step(2);
  const std::vector<CommonEnemyAppleSpear*> spears = Living<CommonEnemyAppleSpear>(kSpear);
  ASSERT_EQ(spears.size(), 6u + 8u + 10u);
  const float distances[] = {110, 170, 230};
  const float rotates[] = {1.0f, 0.8f, 0.6f};
  for (auto* s : spears) {
    ASSERT_EQ(s->Mode(), CommonEnemyAppleSpear::ActionMode::Circle);
    const float d = std::hypot(s->x, s->y - 25);
    int ring = -1;
    for (int r = 0; r < 3; ++r)
      if (std::fabs(d - distances[r]) < 1) ring = r;
    ASSERT_NE(ring, -1) << d;
    EXPECT_FLOAT_EQ(s->Speed(), ring % 2 == 0 ? rotates[ring] : -rotates[ring]) << "ring " << ring;
  }
  EXPECT_EQ(RunOut(a, Action::PhaseFinal1, 2000), 900 - 2 + 1 + 1 + 121);
  EXPECT_EQ(t.b.familiar->tileX, kStartTileX);
  EXPECT_EQ(t.b.familiar->tileY, kStartTileY);
  EXPECT_FLOAT_EQ(t.b.familiar->y, kStartTileY * 50);
}

// The warp machines: each with the lifetime of the barrage, each moving
// the familiar onto its tile when beaten; phase 2 counts by 2 and so ends
// after 70 steps, the familiar back on its start tile.
TEST_F(AppleTest, TheWarpMachinesMoveTheFamiliarAndTheActionReturnsIt) {
  CommonEnemyApple* a = Fighting({{kAny, 21}});
  ASSERT_NE(a, nullptr);
  t.Step(2);
  ASSERT_EQ(a->GetActionState(), Action::PhaseFinal2);
  std::vector<CommonEnemyWarpMachine*> machines = Living<CommonEnemyWarpMachine>(kMachine);
  ASSERT_EQ(machines.size(), 4u);
  for (auto* m : machines) EXPECT_EQ(m->LifeTime(), 30 + 1200 - 1);
  ASSERT_NE(t.StepUntil([machines] { return machines[1]->state == EState::CONTROLABLE; }, 60), -1);
  // Beaten, a machine moves the familiar onto its tile.
  machines[1]->HP = 1;
  kind_test::Shoot(t.b, machines[1], kind_test::kSwordAttack);
  ASSERT_NE(t.StepUntil([&] { return machines[1]->state != EState::CONTROLABLE; }, 10), -1);
  EXPECT_EQ(t.b.familiar->tileX, 4);
  EXPECT_EQ(t.b.familiar->tileY, 3);
  EXPECT_FLOAT_EQ(t.b.familiar->x, 200);
  EXPECT_FLOAT_EQ(t.b.familiar->y, 150);
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 2; }, 1300), -1);
  EXPECT_EQ(RunOut(a, Action::PhaseFinal2, 200), 70 + 1) << "70 steps and the one that ends it";
  EXPECT_EQ(t.b.familiar->tileX, kStartTileX);
  EXPECT_EQ(t.b.familiar->tileY, kStartTileY);
  EXPECT_TRUE(Living<CommonEnemyWarpMachine>(kMachine).empty()) << "the rest lived out their lifetime";
  EXPECT_EQ(Kills(kMachine), 1);
}

// A stun kills every machine: each calls back in registry order, so the
// familiar ends on the last one's tile; the action resumes after the stun.
TEST_F(AppleTest, AStunKillsEveryMachineAndTheFamiliarEndsOnTheLastTile) {
  CommonEnemyApple* a = Fighting({{kAny, 21}});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 1; }, 100), -1);
  ASSERT_EQ(Living<CommonEnemyWarpMachine>(kMachine).size(), 4u);
  a->Stun();
  EXPECT_EQ(Kills(kMachine), 4);
  EXPECT_EQ(t.b.familiar->tileX, 4);
  EXPECT_EQ(t.b.familiar->tileY, -3);
  EXPECT_EQ(t.Queued(CommonEnemyApple::kWarpEffect).size(), 8u) << "two effects per teleport";
  ASSERT_NE(t.StepUntil([a] { return a->state == EState::CONTROLABLE; }, 200), -1);
  t.Step();
  EXPECT_EQ(a->GetActionState(), Action::PhaseFinal2);
  EXPECT_EQ(a->ActionPhase(), 1);
}

// A machine beaten after its boss has gone does nothing to the familiar.
TEST_F(AppleTest, AMachineBeatenAfterItsBossHasGoneLeavesTheFamiliar) {
  CommonEnemyApple* a = Fighting({{kAny, 21}});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(t.StepUntil([a] { return a->ActionPhase() == 1; }, 100), -1);
  std::vector<CommonEnemyWarpMachine*> machines = Living<CommonEnemyWarpMachine>(kMachine);
  ASSERT_EQ(machines.size(), 4u);
  engine::Ref<CommonEnemyApple> boss(a);
  a->Vanish();
  t.Step(2);
  ASSERT_FALSE(boss);
  machines[0]->HP = 1;
  kind_test::Shoot(t.b, machines[0], kind_test::kSwordAttack);
  ASSERT_NE(t.StepUntil([&] { return machines[0]->state != EState::CONTROLABLE; }, 10), -1);
  EXPECT_EQ(t.b.familiar->tileX, kStartTileX);
  EXPECT_EQ(t.b.familiar->tileY, kStartTileY);
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "after its boss had gone"));
}

// Beaten: the music fades by 0.01, 180 shake steps with the death sound
// every 45, the moon blast, the table backdrop back and the boss hidden,
// 180 steps, the victory music and the after-battle talk, whose end
// removes it.
TEST_F(AppleTest, ItsDeathShakesBlastsBringsTheTableBackAndTalks) {
  CommonEnemyApple* a = Fighting({{kAny, 26}});
  ASSERT_NE(a, nullptr);
  Moon()->ChangeBG(1);
  ASSERT_FALSE(Moon()->table_root.Get()->activeSelf());
  t.Step();
  a->HP = 1;
  kind_test::Shoot(t.b, a, kind_test::kSwordAttack);
  ASSERT_NE(t.StepUntil([a] { return a->state == EState::DEAD; }, 10), -1);
  EXPECT_EQ(Kills(kApple), 1);
  EXPECT_EQ(a->DeadPhase(), 1) << "the fade ran in the step of the death";
  EXPECT_FLOAT_EQ(t.Bgm().fade_add(), -0.01f);
  EXPECT_TRUE(t.Bgm().fade_is_stop());
  int shakes = 0;
  float widest = 0;
  while (a->DeadPhase() == 1 && shakes < 400) {
    t.Step();
    ++shakes;
    widest = std::fmax(widest, std::fabs(a->stun_position.Get()->LocalPosition().x));
  }
  EXPECT_GT(widest, 1.0f);
  EXPECT_LE(widest, a->DeadShakeMax);
  EXPECT_EQ(shakes, 181);
  const auto blast = t.Queued(CommonEnemyApple::kMoonFall);
  ASSERT_EQ(blast.size(), 1u);
  EXPECT_FLOAT_EQ(blast[0].x, a->MoonAttackPosition.x);
  EXPECT_FLOAT_EQ(blast[0].y, a->MoonAttackPosition.y);
  EXPECT_TRUE(Moon()->table_root.Get()->activeSelf());
  EXPECT_FALSE(Moon()->far_bg_moon_root.Get()->activeSelf());
  EXPECT_FALSE(a->global_position.Get()->activeSelf());
  engine::Ref<CommonEnemyApple> boss(a);
  const int wait = t.StepUntil([this] { return t.BgmClip() == "Sounds/bgm_13_win"; }, 400);
  EXPECT_EQ(wait, 181);
  EXPECT_EQ(a->state, EState::END) << "no talk: its callback ran at once";
  t.Step(2);
  EXPECT_FALSE(boss);
}

}  // namespace
