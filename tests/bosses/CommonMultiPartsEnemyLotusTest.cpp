#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/SunBullet.h"
#include "game/bosses/CommonMultiPartsEnemyLotus.h"
#include "game/enemies/BattleMagicCircle.h"
#include "game/enemies/BattleMagicCircleFactory.h"
#include "game/enemies/EnemyAnimator.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyMultiPartsAnimeController.h"
#include "tests/bosses/BossTestSupport.h"

using game::CommonMultiPartsEnemyLotus;
using Action = game::CommonMultiPartsEnemyLotus::ActionState;
using MpState = game::CommonMultiPartsEnemy::State;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

using boss_test::kLotus;
using boss_test::kLotusArea;
constexpr int kOpen = 0;
constexpr int kClosed = 1;

int Warnings(const kind_test::AreaBattle& b, std::string_view text) {
  int n = 0;
  for (const auto& e : b.world.log.Entries())
    n += e.level == engine::LogLevel::Warning && e.line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

// The coffin sovereign of area 30103's boss row, at its home tile (0, 4).
class LotusTest : public ::testing::Test {
 protected:
  CommonMultiPartsEnemyLotus* Spawn(boss_test::BossBattle& b) {
    CommonMultiPartsEnemyLotus* l = b.Spawn<CommonMultiPartsEnemyLotus>(kLotus, 0, 4);
    if (l != nullptr) b.StepUntil([l] { return l->GetState() == MpState::APPEAR; }, 5);
    return l;
  }
  // Through its fall-in, with no talk: the first controllable step comes next.
  CommonMultiPartsEnemyLotus* Fighting(std::vector<std::pair<int, int>> lottery) {
    if (!t.NoTalks() || !t.b.ScriptLottery(kLotus, lottery)) return nullptr;
    CommonMultiPartsEnemyLotus* l = Spawn(t);
    if (l == nullptr) return nullptr;
    t.StepUntil([l] { return l->GetState() == MpState::CONTROLLABLE; }, 400);
    return l;
  }
  // Runs until the action a starts (its first step has run).
  bool Until(CommonMultiPartsEnemyLotus* l, Action a, int limit = 3000) {
    return t.StepUntil([l, a] { return l->GetActionState() == a; }, limit) != -1;
  }
  // The figure's pose: the index of the playing animation among its six.
  static int PoseOf(const CommonMultiPartsEnemyLotus& l) {
    const game::EnemyAnimeController* a = l.anime_controller_lotus.Get();
    if (a == nullptr || a->Playing() == nullptr) return -1;
    for (std::size_t i = 0; i < a->anime_other.size(); ++i)
      if (a->anime_other[i].Get() == a->Playing()) return static_cast<int>(i);
    return -1;
  }
  boss_test::BossBattle t{kLotusArea};
};

// The fall-in: 60 steps from 1500 down, the landing shake (25 for 60 steps,
// vertical only), 90 steps of rest, the coffin opens and, once its clip
// ends, the fight begins. No attack hurts it until then.
TEST_F(LotusTest, FallsInUntouchableAndOpensBeforeItFights) {
  ASSERT_TRUE(t.Ready());
  ASSERT_TRUE(t.NoTalks());
  CommonMultiPartsEnemyLotus* l = Spawn(t);
  ASSERT_NE(l, nullptr);
  EXPECT_FLOAT_EQ(l->high, 1500.0f);
  int falling = 0;
  for (; falling < 100 && l->high > 0.0f; ++falling) {
    EXPECT_TRUE(l->IsMuteki());
    t.Step();
  }
  EXPECT_EQ(falling, 61) << "the landing comes on count 60";
  EXPECT_FLOAT_EQ(t.Shaker().Magnitude(), 25.0f);
  EXPECT_EQ(t.Shaker().Duration(), 60);
  EXPECT_TRUE(!t.Shaker().Horizontal() && t.Shaker().Vertical());
  t.Step(90);
  EXPECT_EQ(l->AppearPhase(), 1);
  t.Step();
  EXPECT_EQ(l->AppearPhase(), 2) << "the coffin opens";
  const int opening = t.StepUntil([l] { return l->GetState() == MpState::CONTROLLABLE; }, 200);
  EXPECT_GT(opening, 1) << "it waits for the Open clip";
  EXPECT_TRUE(l->IsMuteki() == false);
  EXPECT_EQ(l->state, EState::CONTROLABLE);
  EXPECT_TRUE(l->IsOut());
  EXPECT_EQ(l->GetInOut(), kOpen);
}

// Closing: the lottery sees 1, the coffin meets 30 more defence on both
// kinds of hit, it floats, and its first recovery bullet comes on the
// floating step that makes the count 149.
TEST_F(LotusTest, ClosedItDefendsMoreFloatsAndHeals) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyLotus* l = Fighting({{kOpen, 100}, {kClosed, 104}});
  ASSERT_NE(l, nullptr);
  const int ph = l->GetPhDefense(), mg = l->GetMgDefense();
  ASSERT_TRUE(Until(l, Action::Back));
  ASSERT_NE(t.StepUntil([l] { return l->FuwaFlag(); }, 200), -1);
  EXPECT_FALSE(l->IsOut());
  EXPECT_EQ(l->GetInOut(), kClosed);
  EXPECT_EQ(l->GetPhDefense(), ph + 30);
  EXPECT_EQ(l->GetMgDefense(), mg + 30);
  int recovery_at = -1;
  for (int i = 0; i < 400 && recovery_at < 0; ++i) {
    t.Step();
    if (!t.Queued(CommonMultiPartsEnemyLotus::kRecovery).empty()) recovery_at = l->FlyCnt();
    EXPECT_GE(l->high, l->max_high - 0.01f);
    EXPECT_LE(l->high, l->max_high + l->fuwa_high + 0.01f);
  }
  EXPECT_EQ(recovery_at, 149);
}

// Closing waits for the coffin's Close clip, but a clip that does not end
// within 120 steps ends Back there, the coffin closed and not floating.
TEST_F(LotusTest, ClosingGivesUpOnAClipThatDoesNotEnd) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyLotus* l = Fighting({{kOpen, 100}, {kClosed, 104}});
  ASSERT_NE(l, nullptr);
  auto* rig = l->anime_controller.Get();
  ASSERT_NE(rig, nullptr);
  auto* animator = rig->object().GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  for (auto& state : animator->states)
    if (state.name == "Close") state.length = 100;
  ASSERT_TRUE(Until(l, Action::Back, 10));
  const int steps = t.StepUntil([l] { return l->GetActionState() != Action::Back; }, 400);
  EXPECT_EQ(steps, 121);
  EXPECT_FALSE(l->IsOut());
  EXPECT_FALSE(l->FuwaFlag());
}

// A stun while open ends a ground attack (the figure back to Idle) and the
// next step draws again; a stun while closed lets the airborne fire finish,
// then lands in the centre without a draw, and the draw after is normal.
TEST_F(LotusTest, AStunEndsGroundAttacksAndLandsTheClosedCoffinNext) {
  ASSERT_TRUE(t.Ready());
  {
    CommonMultiPartsEnemyLotus* l = Fighting({{kOpen, 2}});
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(Until(l, Action::HeartLR));
    t.Step(70);
    ASSERT_EQ(l->GetActionState(), Action::HeartLR);
    l->Stun();
    EXPECT_EQ(l->GetActionState(), Action::None);
    EXPECT_EQ(PoseOf(*l), CommonMultiPartsEnemyLotus::AnimeIndex_Idle);
    EXPECT_FALSE(l->ForceOut());
    ASSERT_NE(t.StepUntil([l] { return l->state != EState::STUN; }, 400), -1);
    t.Step();
    EXPECT_EQ(l->GetActionState(), Action::HeartLR) << "the first step after the stun draws anew";
    EXPECT_EQ(l->ActionPhase(), 1);
  }
  boss_test::BossBattle b{kLotusArea};
  ASSERT_TRUE(b.Ready());
  ASSERT_TRUE(b.NoTalks() && b.b.ScriptLottery(kLotus, {{kOpen, 100}, {kClosed, 112}}));
  CommonMultiPartsEnemyLotus* l = Spawn(b);
  ASSERT_NE(l, nullptr);
  ASSERT_NE(b.StepUntil([l] { return l->GetActionState() == Action::HardFire; }, 1000), -1);
  b.Step(50);
  l->Stun();
  EXPECT_TRUE(l->ForceOut());
  EXPECT_EQ(l->GetActionState(), Action::HardFire) << "the airborne fire resumes after the stun";
  const auto next = [l](Action a) { return l->GetActionState() != a && l->GetActionState() != Action::None; };
  ASSERT_NE(b.StepUntil([&] { return next(Action::HardFire); }, 2000), -1);
  EXPECT_EQ(l->GetActionState(), Action::GotoLandingCenter) << "not the drawn HardFire";
  ASSERT_NE(b.StepUntil([&] { return next(Action::GotoLandingCenter); }, 2000), -1);
  EXPECT_EQ(l->GetActionState(), Action::Back) << "the landed, open coffin's own draw";
}

// Four uses of the mummy call: portals (one per position, 4 mummies 90
// steps apart) on the first three only, paralysis gas at each position on
// counts 0, 90, 180 and 270 of every use.
TEST_F(LotusTest, TheMummyCallOpensPortalsOnItsFirstThreeUses) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyLotus* l = Fighting({{kOpen, 1}});
  ASSERT_NE(l, nullptr);
  const int positions = static_cast<int>(l->create_mummy_positions.size());
  ASSERT_GT(positions, 0);
  for (int use = 1; use <= 4; ++use) {
    SCOPED_TRACE("use " + std::to_string(use));
    ASSERT_NE(t.StepUntil([l] { return l->ActionPhase() == 3; }, 1000), -1);
    EXPECT_EQ(l->MummyCreateCount(), use);
    std::vector<int> gas_at;
    int cnt = 0;
    const auto gas = [&] {
      if (static_cast<int>(t.Queued(CommonMultiPartsEnemyLotus::kParalyzeGas).size()) == positions)
        gas_at.push_back(cnt);
      ++cnt;
    };
    t.Step();
    gas();
    const auto* f = game::BattleMagicCircleFactory::Instance(*t.b.world);
    ASSERT_NE(f, nullptr);
    int opened = 0;
    for (const auto& c : f->ActiveList())
      if (c && c->Table().enemy_id == CommonMultiPartsEnemyLotus::kMummy) {
        ++opened;
        EXPECT_EQ(c->Table().create_length, 4);
        EXPECT_EQ(c->IntervalSteps(), 90);
      }
    EXPECT_EQ(opened, use < 4 ? positions : 0);
    while (l->ActionPhase() == 3 && cnt < 400) {
      t.Step();
      gas();
    }
    EXPECT_EQ(gas_at, (std::vector<int>{0, 90, 180, 270}));
    ASSERT_NE(t.StepUntil([l] { return l->GetActionState() == Action::None; }, 400), -1);
    game::BattleMagicCircleFactory::Instance(*t.b.world)->ForceClear();
  }
}

// Thunder strikes one point per interval with alternating poses and moves
// on when the points run out; no points end the phase at once; an interval
// of 0 reads as 1 (warned) instead of never ending.
TEST_F(LotusTest, ThunderStrikesEachPointOnItsInterval) {
  struct Case {
    int interval;
    std::vector<engine::Vec2> points;
    std::vector<int> strikes;
    int ends;
    bool warns;
  } cases[] = {
      {45, {{-2, 1}, {2, 1}, {-1, -1}, {1, -1}}, {0, 45, 90, 135}, 180, false},
      {45, {}, {}, 0, false},
      {0, {{-2, 1}, {2, 1}}, {0, 1}, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("interval " + std::to_string(c.interval) + ", " + std::to_string(c.points.size()) +
                 " points");
    boss_test::BossBattle b{kLotusArea};
    ASSERT_TRUE(b.Ready());
    ASSERT_TRUE(b.NoTalks() && b.b.ScriptLottery(kLotus, {{kOpen, 13}}));
    CommonMultiPartsEnemyLotus* l = Spawn(b);
    ASSERT_NE(l, nullptr);
    l->thunder_interval = c.interval;
    l->thunder_points = c.points;
    ASSERT_NE(
        b.StepUntil([l] { return l->GetActionState() == Action::Thunder && l->ActionPhase() == 2; }, 1000),
        -1);
    std::vector<int> strikes, poses;
    int ends = -1;
    for (int cnt = 0; cnt < 400 && ends < 0; ++cnt) {
      b.Step();
      const auto bolts = b.Queued(CommonMultiPartsEnemyLotus::kThunder);
      if (!bolts.empty()) {
        strikes.push_back(cnt);
        poses.push_back(PoseOf(*l));
        const engine::Vec2& p = c.points[strikes.size() - 1];
        EXPECT_FLOAT_EQ(bolts[0].x, p.x * 50);
        EXPECT_FLOAT_EQ(bolts[0].y, p.y * 50);
      }
      if (l->ActionPhase() == 3) ends = cnt;
    }
    EXPECT_EQ(strikes, c.strikes);
    EXPECT_EQ(ends, c.ends);
    for (std::size_t i = 0; i < poses.size(); ++i)
      EXPECT_EQ(poses[i], i % 2 == 0 ? CommonMultiPartsEnemyLotus::AnimeIndex_JumpL
                                     : CommonMultiPartsEnemyLotus::AnimeIndex_JumpR);
    EXPECT_EQ(Warnings(b.b, "thunder_interval"), c.warns ? 1 : 0);
  }
}

// The heart volleys alternate hands, left first: two aimed volleys, four
// quicker ones, or two dense all-round ones of seven hearts a shot.
TEST_F(LotusTest, HeartVolleysAlternateHands) {
  const struct {
    int action_no;
    std::string sides;
    int per_shot;
    int shots_per_volley;
  } cases[] = {{2, "LR", 1, 4}, {11, "LRLR", 1, 4}, {12, "LR", 7, 38}};
  for (const auto& c : cases) {
    SCOPED_TRACE("action " + std::to_string(c.action_no));
    boss_test::BossBattle b{kLotusArea};
    ASSERT_TRUE(b.Ready());
    ASSERT_TRUE(b.NoTalks() && b.b.ScriptLottery(kLotus, {{kOpen, c.action_no}}));
    CommonMultiPartsEnemyLotus* l = Spawn(b);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(b.StepUntil([l] { return l->GetActionState() != Action::None; }, 1000), -1);
    const Action a = l->GetActionState();
    std::string sides;
    std::vector<int> shots;
    for (int i = 0; i < 3000 && l->GetActionState() == a; ++i) {
      b.Step();
      const auto hearts = b.Queued(CommonMultiPartsEnemyLotus::kHeart);
      if (hearts.empty()) continue;
      EXPECT_EQ(static_cast<int>(hearts.size()), c.per_shot);
      const char side = hearts[0].x < l->x ? 'L' : 'R';
      if (sides.empty() || sides.back() != side) {
        sides += side;
        shots.push_back(0);
      }
      ++shots.back();
    }
    EXPECT_EQ(sides, c.sides);
    for (int n : shots) EXPECT_EQ(n, c.shots_per_volley);
  }
}

// The mini suns: the first burst of 12 comes 16 steps into the volley from
// the muzzle picked on its first step.
TEST_F(LotusTest, TheFirstMiniSunBurstComesFromTheMuzzlePickedFirst) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyLotus* l = Fighting({{kOpen, 14}});
  ASSERT_NE(l, nullptr);
  ASSERT_TRUE(Until(l, Action::MiniSunBullet));
  const int pose = PoseOf(*l);
  const engine::Ref<engine::SceneObject>* muzzles[] = {&l->heart_lr_pos_l, &l->heart_lr_pos_r,
                                                       &l->attack_pos_jump_l, &l->attack_pos_jump_r};
  ASSERT_GE(pose, CommonMultiPartsEnemyLotus::AnimeIndex_AttackL);
  const engine::Vec3 muzzle =
      l->GetLotusPosition(*muzzles[pose - CommonMultiPartsEnemyLotus::AnimeIndex_AttackL]);
  int first = -1;
  for (int cnt = 1; cnt < 40 && first < 0; ++cnt) {
    t.Step();
    const auto suns = t.Queued(CommonMultiPartsEnemyLotus::kMiniSun);
    if (suns.empty()) continue;
    first = cnt;
    ASSERT_EQ(suns.size(), 12u);
    EXPECT_FLOAT_EQ(suns[0].x, muzzle.x);
    EXPECT_FLOAT_EQ(suns[0].y, muzzle.y);
  }
  EXPECT_EQ(first, 16);
}

// A move at speed 0 (a speed debuff floored at 0) arrives at once at its
// goal, warned once, instead of never arriving; at full speed it takes one
// step per world unit.
TEST_F(LotusTest, AMoveAtSpeedZeroArrivesAtOnce) {
  const struct {
    float ratio;
    int min_steps;
    int max_steps;
    int warnings;
  } cases[] = {{1.0f, 140, 160, 0}, {0.0f, 1, 3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("speed ratio " + std::to_string(c.ratio));
    boss_test::BossBattle b{kLotusArea};
    ASSERT_TRUE(b.Ready());
    ASSERT_TRUE(b.NoTalks() && b.b.ScriptLottery(kLotus, {{kOpen, 100}, {kClosed, 106}}));
    CommonMultiPartsEnemyLotus* l = Spawn(b);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(b.StepUntil([l] { return l->GetActionState() == Action::GotoRight; }, 1000), -1);
    l->speed_ratio = c.ratio;
    const int steps = b.StepUntil([l] { return l->GetActionState() != Action::GotoRight; }, 1000);
    EXPECT_GE(steps, c.min_steps);
    EXPECT_LE(steps, c.max_steps);
    EXPECT_FLOAT_EQ(l->x, 150.0f);
    EXPECT_EQ(l->tileX, 3);
    EXPECT_EQ(Warnings(b.b, "speed 0"), c.warnings);
  }
}

// A sword slash of the familiar lands on the coffin during its fall-in
// rest and after it has opened: only the second one hurts.
TEST_F(LotusTest, NoAttackHurtsItBeforeItFights) {
  ASSERT_TRUE(t.Ready());
  ASSERT_TRUE(t.NoTalks() && t.b.ScriptLottery(kLotus, {{kOpen, 13}}));
  CommonMultiPartsEnemyLotus* l = Spawn(t);
  ASSERT_NE(l, nullptr);
  constexpr int kSword = 1000;
  const auto slash = [&] {
    l->HP = 1000000;
    const engine::Vec3 p = l->GetDamagePosition() + l->collision_objects[0]->LocalPosition();
    game::BulletFactory::Instance(*t.b.world)->Create(kSword, p.x, p.y, 0, t.b.familiar, nullptr, 0);
    t.Step(5);
    return 1000000 - l->HP;
  };
  ASSERT_NE(t.StepUntil([l] { return l->AppearPhase() == 1; }, 200), -1);
  EXPECT_EQ(slash(), 0) << "on the ground, still in its fall-in";
  ASSERT_NE(t.StepUntil([l] { return l->GetState() == MpState::CONTROLLABLE; }, 400), -1);
  EXPECT_GT(slash(), 0) << "open and fighting";
}

// The figure-eight: from the right-hand column it flies to the centre of
// its row, sweeps for 480 steps (x once through the curve, y twice, so the
// curve is read up to 2), fires an aimed shot from its own x every 45
// steps and ends back at the centre.
TEST_F(LotusTest, TheFigureEightSweepsTheCentreAndFiresEvery45Steps) {
  ASSERT_TRUE(t.Ready());
  ASSERT_TRUE(t.NoTalks() && t.b.ScriptLottery(kLotus, {{kOpen, 100}, {kClosed, 111}}));
  t.b.FamiliarAt(2, -3);
  CommonMultiPartsEnemyLotus* l = t.Spawn<CommonMultiPartsEnemyLotus>(kLotus, 3, 4);
  ASSERT_NE(l, nullptr);
  ASSERT_TRUE(Until(l, Action::InfiniteCurveFire));
  ASSERT_NE(t.StepUntil([l] { return l->ActionPhase() == 2; }, 400), -1);
  EXPECT_FLOAT_EQ(l->x, 0.0f);
  EXPECT_FLOAT_EQ(l->y, 200.0f);
  EXPECT_EQ(l->tileX, 0);
  std::map<int, engine::Vec2> at;
  std::vector<int> shots;
  int steps = 0;
  for (; steps < 600 && l->GetActionState() == Action::InfiniteCurveFire; ++steps) {
    t.Step();
    if (l->GetActionState() != Action::InfiniteCurveFire) break;
    const int cnt = l->ActionCnt() - 1;
    at[cnt] = {l->x, l->y};
    const auto fire = t.Queued(CommonMultiPartsEnemyLotus::kFire);
    if (fire.empty()) continue;
    shots.push_back(cnt);
    EXPECT_EQ(fire.size(), 1u);
    EXPECT_FLOAT_EQ(fire[0].x, l->x);
  }
  EXPECT_EQ(steps, 480) << "the step of count 480 ends it";
  ASSERT_EQ(at.size(), 480u);
  const engine::Curve& curve = l->curve_infinite_move;
  for (const auto& [cnt, p] : at) {
    const float t = static_cast<float>(cnt) / 480.0f;
    ASSERT_NEAR(p.x, curve.Evaluate(t) * 250.0f, 0.01f) << "count " << cnt;
    ASSERT_NEAR(p.y, 200.0f - curve.Evaluate(2 * t) * 180.0f, 0.01f) << "count " << cnt;
  }
  // The template's curve draws the figure-eight through its turning points.
  const struct {
    int cnt;
    float x;
    float y;
  } points[] = {{0, 0, 200},        {60, 176.8f, 20}, {120, 250, 200},    {180, 176.8f, 380},
                {300, -176.8f, 20}, {360, -250, 200}, {420, -176.8f, 380}};
  for (const auto& p : points) {
    SCOPED_TRACE("count " + std::to_string(p.cnt));
    EXPECT_NEAR(at[p.cnt].x, p.x, 5.0f);
    EXPECT_NEAR(at[p.cnt].y, p.y, 0.01f);
  }
  std::vector<int> every45;
  for (int c = 0; c < 480; c += 45) every45.push_back(c);
  EXPECT_EQ(shots, every45);
  EXPECT_FLOAT_EQ(l->x, 0.0f);
  EXPECT_FLOAT_EQ(l->y, 200.0f);
}

// Stamping on the familiar's tile: the flight there (none when it stands on
// the coffin's own tile), four stamps 30 steps apart, each on the ground
// with its shock on the tile, the rises back to the floating height, and
// the return to the tile it started from, floating again.
TEST_F(LotusTest, StampingStampsFourTimesOnTheFamiliarsTile) {
  const struct {
    int tile_x, tile_y;
    int approach_max;
  } cases[] = {{0, 4, 1}, {2, 2, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE("familiar at " + std::to_string(c.tile_x) + ", " + std::to_string(c.tile_y));
    boss_test::BossBattle b{kLotusArea};
    ASSERT_TRUE(b.Ready());
    ASSERT_TRUE(b.NoTalks() && b.b.ScriptLottery(kLotus, {{kOpen, 100}, {kClosed, 113}}));
    b.b.FamiliarAt(c.tile_x, c.tile_y);
    CommonMultiPartsEnemyLotus* l = Spawn(b);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(b.StepUntil([l] { return l->GetActionState() == Action::Stamping; }, 1000), -1);
    EXPECT_EQ(l->OriginTileX(), 0);
    EXPECT_EQ(l->OriginTileY(), 4);
    const int approach = b.StepUntil([l] { return l->ActionPhase() == 2; }, 400);
    EXPECT_GE(approach, 1);
    EXPECT_LE(approach, c.approach_max);
    EXPECT_FALSE(l->FuwaFlag());
    EXPECT_EQ(l->tileX, c.tile_x);
    EXPECT_EQ(l->tileY, c.tile_y);
    std::vector<int> stamps;
    int rises_at_top = 0;
    int step = 0;
    for (; step < 400 && l->ActionPhase() < 10; ++step) {
      const int phase = l->ActionPhase();
      b.Step();
      const auto shocks = b.Queued(CommonMultiPartsEnemyLotus::kStampShock);
      if (!shocks.empty()) {
        stamps.push_back(step);
        EXPECT_EQ(shocks.size(), 1u);
        EXPECT_FLOAT_EQ(shocks[0].x, c.tile_x * 50.0f);
        EXPECT_FLOAT_EQ(shocks[0].y, c.tile_y * 50.0f);
        EXPECT_FLOAT_EQ(l->high, 0.0f) << "the coffin is on the ground";
        EXPECT_FLOAT_EQ(b.Shaker().Magnitude(), 25.0f);
        EXPECT_EQ(b.Shaker().Duration(), 30);
      }
      if (phase % 2 == 1 && l->ActionPhase() == phase + 1) {
        // The last rise turns floating on, which lifts the coffin from the
        // top in that same step.
        if (phase < 9)
          EXPECT_FLOAT_EQ(l->high, l->max_high) << "a rise ends at the top";
        else
          EXPECT_NEAR(l->high, l->max_high + l->fuwa_high / 2, l->fuwa_high / 2 + 0.01f);
        ++rises_at_top;
      }
    }
    EXPECT_EQ(stamps, (std::vector<int>{10, 40, 70, 100}));
    EXPECT_EQ(rises_at_top, 4);
    EXPECT_TRUE(l->FuwaFlag());
    ASSERT_NE(b.StepUntil([l] { return l->GetActionState() != Action::Stamping; }, 400), -1);
    EXPECT_EQ(l->tileX, 0);
    EXPECT_EQ(l->tileY, 4);
    EXPECT_FLOAT_EQ(l->x, 0.0f);
    EXPECT_FLOAT_EQ(l->y, 200.0f);
  }
}

// The two large suns: after the prepare and the pause, a sun from the left
// hand straight left, then one from the right hand straight right, each a
// slowing spark-throwing sun; the action ends after its two rests.
TEST_F(LotusTest, TwoLargeSunsLeaveLeftThenRight) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyLotus* l = Fighting({{kOpen, 15}});
  ASSERT_NE(l, nullptr);
  ASSERT_TRUE(Until(l, Action::SunBulletLR));
  EXPECT_EQ(PoseOf(*l), CommonMultiPartsEnemyLotus::AnimeIndex_Prepare);
  struct Shot {
    int step;
    int pose;
    engine::Vec3 muzzle;
    float x, y;
  };
  std::vector<Shot> shots;
  // Read when made: a sun gone off the field is recycled.
  struct Sun {
    bool throws_sparks;
    float degree, multiple_speed;
  };
  std::vector<Sun> suns;
  int step = 1;
  for (; step < 1000 && l->GetActionState() == Action::SunBulletLR; ++step) {
    t.Step();
    for (game::CommonBullet* c : t.b.NewBullets(CommonMultiPartsEnemyLotus::kSun))
      suns.push_back({dynamic_cast<game::SunBullet*>(c) != nullptr, c->Degree(), c->MultipleSpeed()});
    const auto queued = t.Queued(CommonMultiPartsEnemyLotus::kSun);
    if (queued.empty()) continue;
    ASSERT_EQ(queued.size(), 1u);
    const bool left = shots.empty();
    shots.push_back({step + 1, PoseOf(*l), l->GetLotusPosition(left ? l->heart_lr_pos_l : l->heart_lr_pos_r),
                     queued[0].x, queued[0].y});
  }
  EXPECT_EQ(step, 775) << "181 + 25 + 121 steps a side, then the last rest of 121";
  EXPECT_EQ(PoseOf(*l), CommonMultiPartsEnemyLotus::AnimeIndex_Idle);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].step, 206);
  EXPECT_EQ(shots[1].step, 533);
  const int poses[] = {CommonMultiPartsEnemyLotus::AnimeIndex_AttackL,
                       CommonMultiPartsEnemyLotus::AnimeIndex_AttackR};
  const float degrees[] = {180.0f, 0.0f};
  ASSERT_EQ(suns.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "left" : "right");
    EXPECT_EQ(shots[i].pose, poses[i]);
    EXPECT_FLOAT_EQ(shots[i].x, shots[i].muzzle.x);
    EXPECT_FLOAT_EQ(shots[i].y, shots[i].muzzle.y);
    EXPECT_TRUE(suns[i].throws_sparks);
    EXPECT_FLOAT_EQ(suns[i].degree, degrees[i]);
    EXPECT_FLOAT_EQ(suns[i].multiple_speed, 0.97f);
  }
  EXPECT_LT(shots[0].x, l->x);
  EXPECT_GT(shots[1].x, l->x);
}

}  // namespace
