#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/battle/bullets/WaitAndFallBullet.h"
#include "game/bosses/CommonMultiPartsEnemyGamot.h"
#include "game/enemies/EnemyActionSelector.h"
#include "tests/bosses/BossTestSupport.h"

using boss_test::kGamot;
using game::CommonMultiPartsEnemyGamot;
using Action = game::CommonMultiPartsEnemyGamot::ActionState;
using Row = game::CommonMultiPartsEnemyGamot::GamotPosition;
using MpState = game::CommonMultiPartsEnemy::State;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

// The magma wyrm of area 30101's boss row, at its home tile (0, 4).
class GamotTest : public ::testing::Test {
 protected:
  CommonMultiPartsEnemyGamot* Spawn() {
    CommonMultiPartsEnemyGamot* g = t.Spawn<CommonMultiPartsEnemyGamot>(kGamot, 0, 4);
    if (g != nullptr) t.StepUntil([g] { return g->GetState() == MpState::APPEAR; }, 5);
    return g;
  }
  // Through its fall-in, with no talk: the first controllable step comes next.
  CommonMultiPartsEnemyGamot* Fighting(std::vector<std::pair<int, int>> lottery) {
    if (!t.NoTalks() || !t.b.ScriptLottery(kGamot, lottery)) return nullptr;
    CommonMultiPartsEnemyGamot* g = Spawn();
    if (g == nullptr) return nullptr;
    t.StepUntil([g] { return g->GetState() == MpState::CONTROLLABLE; }, 400);
    return g;
  }
  static constexpr int kAny = kind_test::AreaBattle::kAnyValue;
  boss_test::BossBattle t{boss_test::kGamotArea};
};

// The fall-in: 60 steps from 1500 down, the landing (a shake of 25 for 60
// steps on both axes, the landing wave, its sound), 90 steps of rest, then
// the fight and its entry talk, which holds the battle.
TEST_F(GamotTest, FallsInLandsRestsAndTalks) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyGamot* g = Spawn();
  ASSERT_NE(g, nullptr);
  EXPECT_FLOAT_EQ(g->high, 1500.0f);
  EXPECT_FLOAT_EQ(g->y, 4 * 50 + 150.0f) << "it stands in the back row";
  int falling = 0;
  for (; falling < 100; ++falling) {
    t.Step();
    if (g->high <= 0.0f) break;
  }
  EXPECT_EQ(falling, 60);
  EXPECT_EQ(g->high, 0.0f);
  EXPECT_FLOAT_EQ(t.Shaker().Magnitude(), 25.0f);
  EXPECT_EQ(t.Shaker().Duration(), 60);
  EXPECT_TRUE(t.Shaker().Horizontal() && t.Shaker().Vertical());
  ASSERT_EQ(t.Queued(CommonMultiPartsEnemyGamot::kLandingWave).size(), 1u);
  // A clip's first play waits for its load, up to the next frame.
  int impact = t.Shots("se_1178_fall_impact");
  for (int i = 0; i < 90; ++i) {
    t.Step();
    if (i == 0) impact += t.Shots("se_1178_fall_impact");
    ASSERT_EQ(g->state, EState::APPEAR) << "rest step " << i;
  }
  EXPECT_EQ(impact, 1);
  t.Step();
  EXPECT_EQ(g->GetState(), MpState::CONTROLLABLE);
  EXPECT_EQ(g->state, EState::CONTROLABLE);
  EXPECT_EQ(t.BattleState(), game::Scene_Battle::STATE::STORY) << "the entry talk holds the battle";
}

// Stones of a full eruption start at 800, 850, ..., 1350; those of a mini
// eruption at 800, 950, 1100, 1250: within ±400 of the field's centre, each
// a falling stone turned to 0 that hangs 120 steps.
TEST_F(GamotTest, EruptionsRainStonesOverOneBand) {
  struct Case {
    int action_no;
    std::vector<float> highs;
  } cases[] = {
      {20, {800, 850, 900, 950, 1000, 1050, 1100, 1150, 1200, 1250, 1300, 1350}},
      {22, {800, 950, 1100, 1250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("action " + std::to_string(c.action_no));
    boss_test::BossBattle battle{boss_test::kGamotArea};
    ASSERT_TRUE(battle.Ready());
    ASSERT_TRUE(battle.NoTalks() && battle.b.ScriptLottery(kGamot, {{kAny, c.action_no}}));
    auto* g = battle.Spawn<CommonMultiPartsEnemyGamot>(kGamot, 0, 4);
    ASSERT_NE(g, nullptr);
    std::vector<game::BulletManager::BulletCreateRequest> stones;
    for (int i = 0; i < 2000 && stones.empty(); ++i) {
      battle.Step();
      stones = battle.Queued(CommonMultiPartsEnemyGamot::kStone);
    }
    ASSERT_EQ(stones.size(), c.highs.size());
    for (std::size_t i = 0; i < stones.size(); ++i) {
      EXPECT_FLOAT_EQ(stones[i].high, c.highs[i]) << "stone " << i;
      EXPECT_LE(std::fabs(stones[i].x), 400.0f);
      EXPECT_LE(std::fabs(stones[i].y), 400.0f);
      EXPECT_EQ(stones[i].author.Get(), g);
    }
    battle.Step();
    int made = 0;
    for (const auto& ref : battle.b.bullets->BulletList()) {
      auto* stone = dynamic_cast<game::WaitAndFallBullet*>(ref.Get());
      if (stone == nullptr || stone->mst_id != CommonMultiPartsEnemyGamot::kStone) continue;
      ++made;
      EXPECT_EQ(stone->WaitFrame(), 120);
      EXPECT_EQ(stone->rot, 0.0f);
    }
    EXPECT_EQ(made, static_cast<int>(c.highs.size()));
  }
}

// A stone that lands after its boss has gone still breaks: the sound, four
// fragments and the dust, with no author.
TEST_F(GamotTest, AStoneLandingAfterItsBossHasGoneStillBreaks) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyGamot* g = Fighting({{kAny, 22}});
  ASSERT_NE(g, nullptr);
  ASSERT_NE(t.StepUntil([&] { return !t.Queued(CommonMultiPartsEnemyGamot::kStone).empty(); }, 10), -1);
  g->Vanish();
  t.Step(3);
  int sounds = 0;
  std::vector<game::BulletManager::BulletCreateRequest> fragments, dust;
  for (int i = 0; i < 2000 && fragments.empty(); ++i) {
    t.Step();
    sounds += t.Shots("se_1149_rock_break");
    fragments = t.Queued(CommonMultiPartsEnemyGamot::kStoneFragment);
    dust = t.Queued(CommonMultiPartsEnemyGamot::kStoneDust);
  }
  t.Step();
  sounds += t.Shots("se_1149_rock_break");
  ASSERT_EQ(fragments.size(), 4u);
  EXPECT_EQ(dust.size(), 1u);
  EXPECT_EQ(sounds, 1);
  for (const auto& f : fragments) {
    EXPECT_EQ(f.author.Get(), nullptr);
    EXPECT_EQ(f.high, 0.0f);
  }
}

// A wing fan of six bullets over 120° covers 210° to 310° in steps of 20°,
// turning 4° a step at speed 8, from y = the back row's offset in every row.
TEST_F(GamotTest, WingFansStartAtTheBackRowOffsetInEveryRow) {
  struct Case {
    const char* row;
    std::vector<std::pair<int, int>> lottery;
    float boss_y;
  } cases[] = {
      {"back", {{0, 10}}, 200 + 150.0f},
      {"front", {{0, 1}, {1, 1}, {2, 10}}, 200 - 150.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    boss_test::BossBattle battle{boss_test::kGamotArea};
    ASSERT_TRUE(battle.Ready());
    ASSERT_TRUE(battle.NoTalks() && battle.b.ScriptLottery(kGamot, c.lottery));
    auto* g = battle.Spawn<CommonMultiPartsEnemyGamot>(kGamot, 0, 4);
    ASSERT_NE(g, nullptr);
    std::vector<game::BulletManager::BulletCreateRequest> fan;
    for (int i = 0; i < 3000 && fan.empty(); ++i) {
      battle.Step();
      fan = battle.Queued(CommonMultiPartsEnemyGamot::kWingBullet);
    }
    ASSERT_EQ(fan.size(), 6u);
    EXPECT_FLOAT_EQ(g->y, c.boss_y);
    for (const auto& b : fan) EXPECT_FLOAT_EQ(b.y, 150.0f);
    battle.Step();
    std::vector<float> degrees;
    for (game::CommonBullet* b : battle.b.NewBullets(CommonMultiPartsEnemyGamot::kWingBullet)) {
      degrees.push_back(b->Degree());
      EXPECT_FLOAT_EQ(b->AddRotate(), 4.0f);
      EXPECT_FLOAT_EQ(b->Speed(), 8.0f);
    }
    EXPECT_EQ(degrees, (std::vector<float>{210, 230, 250, 270, 290, 310}));
  }
}

// From the first eruption on the lottery reads 10 plus the row, also after
// a stun that ends the running action; the lava stays shown.
TEST_F(GamotTest, AfterTheFirstEruptionTheLotteryReadsTenPlusTheRow) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyGamot* g = Fighting({{0, 20}, {10, 1}, {11, 3}});
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetLotPhase(), 0);
  ASSERT_NE(t.StepUntil([g] { return g->GetActionState() == Action::Eruption; }, 5), -1);
  EXPECT_EQ(g->GetLotPhase(), 10);
  ASSERT_NE(t.StepUntil([g] { return g->GetActionState() == Action::Wait; }, 3000), -1);
  EXPECT_EQ(g->CurrentRow(), Row::Center);
  EXPECT_EQ(g->GetLotPhase(), 11);
  g->Stun();
  EXPECT_EQ(g->GetActionState(), Action::None) << "a wait is cut short by a stun";
  EXPECT_EQ(g->GetLotPhase(), 11);
  EXPECT_TRUE(g->lava_root.Get()->activeSelf());
}

// A step from the back row to the centre ends at tileY × 50 + the centre's
// offset, whatever the walking curve's end value; feet land on their counts.
TEST_F(GamotTest, AStepEndsOnItsRowWhateverTheCurvesEnd) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyGamot* g = Fighting({{0, 1}, {1, 3}});
  ASSERT_NE(g, nullptr);
  g->walk_move_curve = engine::Curve::Linear(0, 0, 1, 0.3f);
  g->position_y_center = 20;
  int steps = 0, stomps = 0;
  for (; steps < 400 && g->GetActionState() != Action::Wait; ++steps) {
    t.Step();
    stomps += t.Shots("se_1170_shock_wave");
  }
  EXPECT_EQ(g->CurrentRow(), Row::Center);
  EXPECT_FLOAT_EQ(g->y, 4 * 50 + 20.0f);
  EXPECT_EQ(stomps, 4) << "two landings of each foot";
}

// Death: 240 steps of shake, 180 of rest, 180 of flight up to 1500, END.
TEST_F(GamotTest, DiesThroughShakeRestAndFlight) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyGamot* g = Fighting({{kAny, 3}});
  ASSERT_NE(g, nullptr);
  g->Dead();
  int shaking = 0, resting = 0, flying = 0;
  for (int i = 0; i < 1000 && g->state != EState::END; ++i) {
    const int phase = g->DeadPhase();
    t.Step();
    if (g->state == EState::END) break;
    if (phase == 0 && g->DeadPhase() == 0) ++shaking;
    if (phase == 1 && g->DeadPhase() == 1) ++resting;
    if (phase == 2) ++flying;
  }
  EXPECT_EQ(shaking, 240);
  EXPECT_EQ(resting, 180);
  EXPECT_EQ(flying, 180);
  EXPECT_EQ(g->state, EState::END);
  EXPECT_FLOAT_EQ(g->high, 1500.0f);
}

// Bad designer data: a template without its lottery warns once and the
// boss stands idle, still hittable; an eruption period of 0 gives the
// tremble angle 0 (a division by 0 gives 0) and a missing curve reads 0.
TEST_F(GamotTest, BadDesignerDataIdlesOrReadsZero) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyGamot* g = Fighting({{kAny, 3}});
  ASSERT_NE(g, nullptr);
  g->action_selector = {};
  const int warnings = t.b.world.log.Warnings();
  t.Step(5);
  EXPECT_EQ(t.b.world.log.Warnings(), warnings + 1);
  EXPECT_TRUE(t.b.world.log.Contains(engine::LogLevel::Warning, "has no EnemyActionSelector"));
  EXPECT_EQ(g->GetActionState(), Action::None);
  EXPECT_EQ(g->state, EState::CONTROLABLE);
  EXPECT_FALSE(g->IsMuteki());

  const struct {
    int period;
    int count;
    float x;
  } trembles[] = {{0, 0, 0},
                  {0, 75, 0},
                  {0, 149, 0},
                  {50, 0, 0},
                  {50, 25, 0},
                  {50, 75, 0},
                  {50, 12, 12 / 150.0f * std::sin(12 * 360 / 50.0f * 3.14159265f / 180) * 8}};
  for (const auto& tr : trembles) {
    g->eruption_shake_oneset_frame = tr.period;
    EXPECT_NEAR(g->EruptionTremble(tr.count), tr.x, 1e-4f) << tr.period << " at " << tr.count;
  }
  EXPECT_FLOAT_EQ(g->StoneHigh(3, 0), 800.0f) << "a rain of no stones divides by nothing";
}

}  // namespace
