#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyActionSelector.h"
#include "tests/enemies/EnemyTestSupport.h"

using enemy_test::EnemyWorld;
using game::EnemyActionCondition;
using game::EnemyActionFomula;
using game::EnemyActionSelector;
using game::MstEnemyAction;
using nlohmann::json;

namespace {

constexpr int kEnemy = 7000;

json LotRow(int mst_id, int cond_a, int formula_a, int value_a, int ab = 0, int cond_b = 0, int formula_b = 0,
            int value_b = 0, int lv_min = 0, int lv_max = 999) {
  return {{"id", mst_id},       {"mst_id", mst_id},   {"name", "group"},      {"enemyMstId", kEnemy},
          {"lotLvMin", lv_min}, {"lotLvMax", lv_max}, {"conditionA", cond_a}, {"formulaA", formula_a},
          {"valueA", value_a},  {"conditionAB", ab},  {"conditionB", cond_b}, {"formulaB", formula_b},
          {"valueB", value_b}};
}
json ActionRow(int mst_id, int no, const std::string& name, int group, int rate) {
  return {{"id", mst_id}, {"mst_id", mst_id}, {"actionNo", no},
          {"name", name}, {"groupID", group}, {"lotRate", rate}};
}

// An enemy of the shipped template with its lottery beside it.
class EnemyActionSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.SetTable("MstEnemy",
               json::array({{{"mst_id", kEnemy}, {"hplvmax", 1010}, {"splv0", 40}, {"splvmax", 40}}}));
  }
  EnemyActionSelector* Make(int level_each = 1) {
    game::EnemyObject* e = w.Spawn(kEnemy, EnemyWorld::Row(0, 0, level_each, level_each, level_each));
    enemy = e;
    auto* s = e->object().AddComponent<EnemyActionSelector>();
    s->enemy_obj.Reset(e);
    return s;
  }
  EnemyWorld w;
  game::EnemyObject* enemy = nullptr;
};

// The running sum of weight x 100 is compared with r by >=: 30/30/40 splits
// 0..9999 as 0-3000, 3001-6000, 6001-9999, and a weight-0 first action
// still takes r 0.
TEST(EnemyActionSelectorDraw, TheFirstActionWhoseRunningWeightReachesTheDrawIsDrawn) {
  const std::vector<MstEnemyAction> thirds = {
      {1, 1, 1, "a", 9, 30}, {2, 2, 2, "b", 9, 30}, {3, 3, 3, "c", 9, 40}};
  const struct {
    int r;
    int expected;
  } cases[] = {{0, 1}, {3000, 1}, {3001, 2}, {6000, 2}, {6001, 3}, {9999, 3}};
  for (const auto& c : cases) {
    const MstEnemyAction* a = EnemyActionSelector::PickByWeight(thirds, 9, c.r);
    ASSERT_NE(a, nullptr) << "r " << c.r;
    EXPECT_EQ(a->actionNo, c.expected) << "r " << c.r;
  }
  const std::vector<MstEnemyAction> zero_first = {{1, 1, 1, "zero", 9, 0}, {2, 2, 2, "all", 9, 100}};
  EXPECT_EQ(EnemyActionSelector::PickByWeight(zero_first, 9, 0)->actionNo, 1);
  EXPECT_EQ(EnemyActionSelector::PickByWeight(zero_first, 9, 1)->actionNo, 2);
  EXPECT_EQ(EnemyActionSelector::PickByWeight(zero_first, 8, 0), nullptr) << "another group";
}

// The later matching row wins, and PrevGroupIDSelected reads the group of
// the last successful draw, which is logged by name.
TEST_F(EnemyActionSelectorTest, TheLaterMatchingRowWinsAndThePreviousGroupSteersTheNext) {
  w.SetTable("MstEnemyActionLot",
             json::array({LotRow(1, 0, 0, 0), LotRow(2, 6, 1, 1, 1)}));  // group 2 only right after group 1
  w.SetTable("MstEnemyAction",
             json::array({ActionRow(11, 1, "Calm", 1, 100), ActionRow(21, 2, "Angry", 2, 100)}));
  EnemyActionSelector* s = Make();
  std::vector<std::string> drawn;
  for (int i = 0; i < 4; ++i) drawn.push_back(s->Lot()->name);
  EXPECT_EQ(drawn, (std::vector<std::string>{"Calm", "Angry", "Calm", "Angry"}));
  EXPECT_EQ(s->GetConditionValue(EnemyActionCondition::PrevGroupIDSelected), 2);
  EXPECT_EQ(s->LotCount(), 4);
  EXPECT_TRUE(w.w.log.Contains(engine::LogLevel::Info, "Angry"));
  s->Init();
  EXPECT_EQ(s->LotCount(), 0);
  ASSERT_NE(s->Action(), nullptr) << "Init keeps the last action";
  EXPECT_EQ(s->Action()->name, "Angry");
}

// Weights adding up to 50 leave about half the draws empty; each still counts,
// and an empty draw clears the last action.
TEST_F(EnemyActionSelectorTest, WeightsShortOfTheDrawGiveNoneButCountTheDraw) {
  w.SetTable("MstEnemyActionLot", json::array({LotRow(1, 0, 0, 0)}));
  w.SetTable("MstEnemyAction", json::array({ActionRow(11, 1, "Half", 1, 50)}));
  EnemyActionSelector* s = Make();
  int none = 0;
  for (int i = 0; i < 10000; ++i)
    if (s->Lot() == nullptr) ++none;
  EXPECT_NEAR(none, 5000, 300);
  EXPECT_EQ(s->LotCount(), 10000);
  while (s->Lot() == nullptr) {
  }
  EXPECT_EQ(s->GetConditionValue(EnemyActionCondition::PrevGroupIDSelected), 1);
  while (s->Lot() != nullptr) {
  }
  EXPECT_EQ(s->GetConditionValue(EnemyActionCondition::PrevGroupIDSelected), 0)
      << "a draw of none clears the last action";
  EXPECT_EQ(s->Action(), nullptr);
  // No matching row (a level band that excludes it) draws nothing and counts nothing.
  w.SetTable("MstEnemyActionLot", json::array({LotRow(1, 0, 0, 0, 0, 0, 0, 0, 10, 20)}));
  const int count = s->LotCount();
  EXPECT_EQ(s->Lot(), nullptr);
  EXPECT_EQ(s->LotCount(), count);
}

// The condition values and the row test: SP 10 of 40 is 25; a maximum of 0
// reads 0; And with HPPersent Less 50 holds at 49, not at 50; a missing
// custom callback reads 0 and says so once.
TEST_F(EnemyActionSelectorTest, ConditionValuesAndTheRowTest) {
  EnemyActionSelector* s = Make(10);
  enemy->SP = 10;
  enemy->SPMax = 40;
  EXPECT_EQ(s->GetConditionValue(EnemyActionCondition::SPPersent), 25);
  EXPECT_EQ(s->GetConditionValue(EnemyActionCondition::Lv), 30);
  enemy->SPMax = 0;
  EXPECT_EQ(s->GetConditionValue(EnemyActionCondition::SPPersent), 0);

  game::MstEnemyActionLot half;
  half.conditionA = EnemyActionCondition::HPPersent;
  half.formulaA = EnemyActionFomula::Less;
  half.valueA = 50;
  half.conditionAB = game::EnemyActionMultiCondition::And;
  enemy->HPMax = 100;
  enemy->HP = 49;
  EXPECT_TRUE(s->IsMatchConditionLot(half));
  enemy->HP = 50;
  EXPECT_FALSE(s->IsMatchConditionLot(half));
  half.conditionAB = game::EnemyActionMultiCondition::Or;
  EXPECT_TRUE(s->IsMatchConditionLot(half)) << "Or with a second formula None always matches";
  half.conditionAB = static_cast<game::EnemyActionMultiCondition>(7);
  EXPECT_FALSE(s->IsMatchConditionLot(half));

  const int warnings = w.w.log.Warnings();
  EXPECT_EQ(s->GetConditionValue(EnemyActionCondition::Custom), 0);
  EXPECT_EQ(s->GetConditionValue(EnemyActionCondition::Custom), 0);
  EXPECT_EQ(w.w.log.Warnings(), warnings + 1);
  s->SetCustom([] { return 2; });
  EXPECT_EQ(s->GetConditionValue(EnemyActionCondition::Custom), 2);
}

}  // namespace
