#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/SceneObject.h"
#include "game/bosses/BossKit.h"
#include "game/bosses/CommonMultiPartsEnemyGamot.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/BattleMagicCircle.h"
#include "game/enemies/EnemyActionSelector.h"
#include "tests/bosses/BossTestSupport.h"

using boss_test::kGamot;
using game::CommonMultiPartsEnemyGamot;
using Action = game::CommonMultiPartsEnemyGamot::ActionState;
using MpState = game::CommonMultiPartsEnemy::State;
using EState = game::EnemyObject::EnemyObjectState;
namespace kit = game::boss_kit;

namespace {

constexpr int kAny = kind_test::AreaBattle::kAnyValue;

// The kit's rules seen through the three-row boss of its area, with a
// scripted lottery and no talks unless a case asks for one.
class BossKitTest : public ::testing::Test {
 protected:
  CommonMultiPartsEnemyGamot* Fighting(std::vector<std::pair<int, int>> lottery, bool talks = false) {
    if ((!talks && !t.NoTalks()) || !t.b.ScriptLottery(kGamot, lottery)) return nullptr;
    auto* g = t.Spawn<CommonMultiPartsEnemyGamot>(kGamot, 0, 4);
    if (g == nullptr) return nullptr;
    t.StepUntil([g] { return g->GetState() == MpState::CONTROLLABLE; }, 400);
    return g;
  }
  int Lots(const CommonMultiPartsEnemyGamot* g) const { return g->action_selector.Get()->LotCount(); }
  boss_test::BossBattle t{boss_test::kGamotArea};
};

// An action number the boss's table lacks costs one idle step; the boss
// draws again on the next one, and on every step after.
TEST_F(BossKitTest, AnUnlistedActionIdlesOneStepAndTheNextStepDraws) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyGamot* g = Fighting({{kAny, 99}});
  ASSERT_NE(g, nullptr);
  for (int i = 0; i < 3; ++i) {
    const int before = Lots(g);
    t.Step();
    EXPECT_EQ(Lots(g), before + 1) << "step " << i;
    EXPECT_EQ(g->GetActionState(), Action::None);
  }
}

// A wait of N takes N + 1 calls, counting the call that ends it (and the
// step that drew it).
TEST_F(BossKitTest, AWaitOfNTakesNPlusOneCalls) {
  ASSERT_TRUE(t.Ready());
  for (int n : {0, 1, 5}) {
    SCOPED_TRACE("wait " + std::to_string(n));
    CommonMultiPartsEnemyGamot* g = Fighting({{kAny, 3}});
    ASSERT_NE(g, nullptr);
    g->wait_duration = n;
    const int lots = Lots(g);
    const int calls = t.StepUntil([g] { return g->GetActionState() == Action::None; }, 50);
    EXPECT_EQ(calls, n + 1);
    EXPECT_EQ(Lots(g), lots + 1);
    g->Vanish();
    t.Step();
  }
}

// Intervals read the count before its rise: the fire's 90 steps spray on
// counts 0, 9, ..., 81 by default; an interval of 0 fires on count 0 only.
TEST_F(BossKitTest, IntervalsFireOnCountsOfTheirModulo) {
  ASSERT_TRUE(t.Ready());
  struct Case {
    int interval;
    int duration;
    std::vector<int> counts;
  } cases[] = {
      {9, 90, {0, 9, 18, 27, 36, 45, 54, 63, 72, 81}},
      {0, 90, {0}},
      {1, 4, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("interval " + std::to_string(c.interval));
    CommonMultiPartsEnemyGamot* g = Fighting({{kAny, 11}});
    ASSERT_NE(g, nullptr);
    g->fire_before_wait = 2;
    g->fire_interval = c.interval;
    g->fire_duration = c.duration;
    t.Step();
    ASSERT_EQ(g->GetActionState(), Action::Fire);
    std::vector<int> counts;
    for (int i = 0; i < 400 && g->GetActionState() != Action::None; ++i) {
      const int phase = g->ActionPhase(), count = g->ActionCnt();
      t.Step();
      if (phase == 1 && !t.Queued(CommonMultiPartsEnemyGamot::kFireBall).empty()) counts.push_back(count);
    }
    EXPECT_EQ(counts, c.counts);
    t.Step();
    for (game::CommonBullet* b : t.b.NewBullets(CommonMultiPartsEnemyGamot::kFireBall)) {
      EXPECT_FLOAT_EQ(b->Degree(), 270.0f);
      EXPECT_FLOAT_EQ(b->Speed(), 10.0f);
    }
    g->Vanish();
    t.Step();
  }
}

// A stun during an interruptible action returns the boss to no action and
// the first controllable step after it draws anew; a stun during any other
// action resumes it at the same count.
TEST_F(BossKitTest, AStunEndsAnInterruptibleActionAndPausesAnyOther) {
  ASSERT_TRUE(t.Ready());
  struct Case {
    int action_no;
    Action action;
    bool interruptible;
  } cases[] = {{3, Action::Wait, true},
               {11, Action::Fire, true},
               {1, Action::MoveFront, false},
               {13, Action::WingBack, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("action " + std::to_string(c.action_no));
    CommonMultiPartsEnemyGamot* g = Fighting({{kAny, c.action_no}});
    ASSERT_NE(g, nullptr);
    t.Step(20);
    ASSERT_EQ(g->GetActionState(), c.action);
    const int count = g->ActionCnt(), phase = g->ActionPhase();
    g->Stun();
    const int lots = Lots(g);
    ASSERT_NE(t.StepUntil([g] { return g->state == EState::CONTROLABLE; }, 200), -1);
    EXPECT_EQ(Lots(g), lots) << "no draw while stunned";
    if (c.interruptible) {
      EXPECT_EQ(g->GetActionState(), Action::None);
      t.Step();
      EXPECT_EQ(Lots(g), lots + 1) << "the next step draws anew";
      EXPECT_EQ(g->ActionCnt(), 1);
    } else {
      EXPECT_EQ(g->GetActionState(), c.action);
      EXPECT_EQ(g->ActionCnt(), count);
      EXPECT_EQ(g->ActionPhase(), phase);
      t.Step();
      EXPECT_EQ(g->ActionCnt(), count + 1);
      EXPECT_EQ(Lots(g), lots);
    }
    g->Vanish();
    t.Step();
  }
}

// Death: the music fades by 0.02 a frame and stops; 240 steps of shake on
// the stun node within ±2; then the node at 0, music 13 looped and the
// after-battle talk. The battle is not won while the boss is dying.
TEST_F(BossKitTest, DeathFadesShakesThenPlaysTheWinMusicAndTalks) {
  ASSERT_TRUE(t.Ready());
  // Only the after-battle talk is left to play.
  ASSERT_TRUE(game::MasterAccess(*t.b.world)
                  .SetMaster("MstBattleTalkGroup", R"([{"id": 43, "mst_id": 43, "playTiming": 2,
                      "enemyID": 100131, "tsukaimaID": 100}])"));
  CommonMultiPartsEnemyGamot* g = Fighting({{kAny, 3}}, true);
  ASSERT_NE(g, nullptr);
  auto* registry = game::BattleEnemyManager::Instance(*t.b.world);
  g->Dead();
  engine::SceneObject* stun = g->stun_position.Get();
  ASSERT_NE(stun, nullptr);
  bool moved = false;
  for (int i = 0; i < 240; ++i) {
    t.Step();
    if (i == 0) {
      EXPECT_FLOAT_EQ(t.Bgm().fade_add(), -0.02f);
      EXPECT_TRUE(t.Bgm().fade_is_stop());
    }
    const engine::Vec3 p = stun->LocalPosition();
    ASSERT_LE(std::fabs(p.x), 2.0f) << "step " << i;
    EXPECT_EQ(p.y, 0.0f);
    moved = moved || p.x != 0.0f;
    ASSERT_EQ(g->state, EState::DEAD);
    EXPECT_TRUE(registry->IsAllClear()) << "a dying boss is an enemy that remains";
  }
  EXPECT_TRUE(moved);
  EXPECT_NE(t.BattleState(), game::Scene_Battle::STATE::STORY);
  t.Step();
  EXPECT_EQ(stun->LocalPosition().x, 0.0f);
  EXPECT_EQ(t.BgmClip(), "Sounds/bgm_13_win");
  EXPECT_TRUE(t.Bgm().source()->loop);
  EXPECT_EQ(t.BattleState(), game::Scene_Battle::STATE::STORY) << "the after-battle talk";
  EXPECT_EQ(g->DeadPhase(), 1);
}

// The kit's arithmetic: a looping floating curve read past 1 repeats, the
// vanish scale reaches exactly 0 on its 30th step, pinch is below half the
// maximum (integer division), and a division by 0 gives 0.
TEST_F(BossKitTest, FloatingVanishPinchAndDivision) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyGamot* g = Fighting({{kAny, 3}});
  ASSERT_NE(g, nullptr);
  const engine::Curve loop({{0, 0, 1, 1}, {1, 1, 1, 1}}, engine::Curve::Wrap::Clamp,
                           engine::Curve::Wrap::Loop);
  bool warned = false;
  // _FlyCnt 50 of a 40-step period reads the curve at 1.25: its value at 0.25.
  EXPECT_NEAR(kit::FloatHigh(*g, loop, 50, 40, 5, 30, warned), loop.Evaluate(0.25f) * 5 + 30, 1e-4f);
  EXPECT_NEAR(kit::FloatHigh(*g, loop, 10, 40, 5, 30, warned), loop.Evaluate(0.25f) * 5 + 30, 1e-4f);
  EXPECT_FALSE(warned);
  EXPECT_EQ(kit::FloatHigh(*g, loop, 10, 0, 5, 0, warned), loop.Evaluate(0.0f) * 5) << "a period of 0";
  const int warnings = t.b.world.log.Warnings();
  for (int i = 0; i < 2; ++i)
    EXPECT_FLOAT_EQ(kit::FloatHigh(*g, engine::Curve(), 10, 40, 5, 30, warned), 30.0f)
        << "a missing curve reads 0";
  EXPECT_TRUE(warned);
  EXPECT_EQ(t.b.world.log.Warnings(), warnings + 1) << "warned once";

  const struct {
    int c;
    float vanish;
    float appear;
  } scales[] = {{0, 1, 0}, {15, 0.5f, 0.5f}, {29, 1 / 30.0f, 29 / 30.0f}, {30, 0, 1}, {31, 0, 1}};
  for (const auto& s : scales) {
    EXPECT_NEAR(kit::VanishScale(s.c), s.vanish, 1e-6f) << s.c;
    EXPECT_NEAR(kit::AppearScale(s.c), s.appear, 1e-6f) << s.c;
  }
  EXPECT_EQ(kit::VanishScale(30), 0.0f);

  const struct {
    int hp, max;
    bool pinch;
  } pinches[] = {{49, 100, true}, {50, 100, false}, {50, 101, false}, {49, 99, false}, {48, 99, true}};
  for (const auto& p : pinches) {
    g->HP = p.hp;
    g->HPMax = p.max;
    EXPECT_EQ(kit::InPinch(*g), p.pinch) << p.hp << "/" << p.max;
  }
  EXPECT_EQ(kit::Div(7, 0), 0);
  EXPECT_EQ(kit::Div(7, 2), 3);
  EXPECT_EQ(kit::Mod(7, 0), 7);
  EXPECT_NEAR(kit::AimDegree({0, 0, 0}, t.b.familiar),
              std::atan2(t.b.familiar->GetPosition().y, t.b.familiar->GetPosition().x) * 57.29578f, 1e-3f);
}

// Children: a summon made far off hands its own component to the set-up
// (none for an id the area does not pool); a timed portal brings a group
// built in code with the boss's levels; clearing closes every open portal
// and kills every living enemy of each id.
TEST_F(BossKitTest, SummonsPortalsAndClearingChildren) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyGamot* g = Fighting({{kAny, 3}});
  ASSERT_NE(g, nullptr);
  constexpr int kSlime = 1010;
  std::vector<engine::Ref<game::EnemyObject>> made;
  for (int id : {kSlime, 999999}) {
    kit::Summon<game::EnemyObject>(*g, id, kit::kSummonTile, kit::kSummonTile,
                                   [&made](game::EnemyObject& child) {
                                     child.x = 150;
                                     made.emplace_back(&child);
                                   });
  }
  t.Step(2);
  ASSERT_EQ(made.size(), 1u) << "an id with no pooled template makes nothing";
  ASSERT_TRUE(made[0]);
  EXPECT_EQ(made[0]->mst_id, kSlime);
  EXPECT_EQ(made[0]->level_vital, g->level_vital);
  EXPECT_EQ(made[0]->bossType, game::BossType::None);

  game::BattleMagicCircle* portal = kit::OpenPortal(*g, game::BattleMagicCircleFactory::CircleType::Normal, 5,
                                                    kSlime, game::BossType::None, 3, 120, 2, -3);
  ASSERT_NE(portal, nullptr);
  EXPECT_EQ(portal->Table().enemy_id, kSlime);
  EXPECT_EQ(portal->Table().lv_atk, g->level_attack);
  EXPECT_EQ(portal->Table().create_length, 3);
  EXPECT_FLOAT_EQ(portal->Table().interval, 2.0f);
  EXPECT_EQ(portal->IntervalSteps(), 120);
  engine::Ref<game::BattleMagicCircle> open(portal);

  kit::DestroyChild(*t.b.world, {kSlime});
  EXPECT_EQ(made[0]->state, EState::DEAD);
  EXPECT_TRUE(portal->ForceEnd());
  t.Step(200);
  for (const auto& ref : game::BattleEnemyManager::Instance(*t.b.world)->EnemyList())
    if (ref && ref->mst_id == kSlime)
      EXPECT_NE(ref->state, EState::CONTROLABLE) << "the portal brought no more";
  EXPECT_EQ(g->state, EState::CONTROLABLE) << "the boss is not its own child";
}

// The entry talk's end plays the boss's music, looped; with no talk group
// it ends at once.
TEST_F(BossKitTest, TheEntryTalksEndPlaysTheBossMusic) {
  ASSERT_TRUE(t.Ready());
  ASSERT_TRUE(t.NoTalks() && t.b.ScriptLottery(kGamot, {{kAny, 3}}));
  auto* g = t.Spawn<CommonMultiPartsEnemyGamot>(kGamot, 0, 4);
  ASSERT_NE(g, nullptr);
  g->changeBGM = 6;
  ASSERT_NE(t.StepUntil([g] { return g->GetState() == MpState::CONTROLLABLE; }, 400), -1);
  t.Step(2);
  EXPECT_EQ(t.BgmClip(), "Sounds/bgm_06_boss");
  EXPECT_TRUE(t.Bgm().source()->loop);
}

}  // namespace
