#include <gtest/gtest.h>

#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/ParamCurve.h"
#include "game/enemies/EnemyManager.h"
#include "tests/battle/BattleTestWorld.h"

using game::EnemyManager;
using game::MstEnemy;
using game::MstEnemyItemDrop;
using nlohmann::json;

namespace {

MstEnemy Enemy(int hp0, int hpmax) {
  MstEnemy e;
  e.mst_id = 1010;
  e.hplv0 = e.splv0 = hp0;
  e.hplvmax = e.splvmax = hpmax;
  e.exp0 = 7;
  e.explvmax = 70;
  e.patk0 = 10;
  e.patkmax = 110;
  return e;
}

TEST(EnemyManager, LevelFormulasDivideTheSpanBy101First) {
  struct Case {
    int level, at0, at_max, expected;
  };
  const Case cases[] = {{0, 100, 1000, 100}, {100, 0, 1010, 1000}, {50, 100, 1000, 545}, {101, 0, 101, 101}};
  for (const Case& c : cases) {
    const MstEnemy e = Enemy(c.at0, c.at_max);
    EXPECT_EQ(EnemyManager::GetHP(c.level, &e), c.expected) << c.level << " " << c.at0 << " " << c.at_max;
    EXPECT_EQ(EnemyManager::GetSP(c.level, &e), c.expected);
  }
  EXPECT_EQ(EnemyManager::GetHP(50, nullptr), 0);
  EXPECT_EQ(EnemyManager::GetSP(50, nullptr), 0);
}

TEST(EnemyManager, CurvedStatsAndRewardsHoldTheirFractionToTheRange) {
  battle_test::BattleWorld w;
  auto* curves = w.Add<game::ParamCurve>("curves");
  curves->curve_param_attack = engine::Curve::Linear(0, 0, 1, 1);
  curves->curve_drop_exp = engine::Curve::Linear(0, 0, 1, 1);
  const MstEnemy e = Enemy(0, 0);
  EXPECT_EQ(EnemyManager::GetPAtk(*w, 50, &e), 60);
  EXPECT_EQ(EnemyManager::GetPAtk(*w, 500, &e), 110) << "the fraction is held to 1";
  EXPECT_FLOAT_EQ(EnemyManager::GetPDef(*w, 50, nullptr), 0.0f) << "no row reads 0, like HP";
  EXPECT_EQ(EnemyManager::GetMAtk(*w, 50, nullptr), 0);
  EXPECT_EQ(EnemyManager::GetEXP(*w, 300, &e, 0), 7) << "percent 0 gives exp0";
  EXPECT_EQ(EnemyManager::GetEXP(*w, 150, &e, 100), 7 + 31);
  EXPECT_EQ(EnemyManager::GetEXP(*w, 300, &e, 300), 70) << "a percentage above 100 cannot pass the top";
  EXPECT_EQ(EnemyManager::GetJewel(*w, 300, nullptr, 100), 0);
}

TEST(EnemyManager, ADrawWinsBelowTheRateWithFourDecimals) {
  MstEnemyItemDrop row;
  struct Case {
    float rate;
    int r;
    bool wins;
  };
  const Case cases[] = {{100.0f, 999999, true}, {0.0f, 0, false}, {0.5f, 4999, true}, {0.5f, 5000, false}};
  for (const Case& c : cases) {
    row.dropRate = c.rate;
    EXPECT_EQ(EnemyManager::WinsAt(row, c.r), c.wins) << c.rate << " at " << c.r;
  }
}

TEST(EnemyManager, DropsComeFromTheRowsWhoseBandHoldsTheLevelInTableOrder) {
  battle_test::BattleWorld w;
  w.SetTable("MstEnemyItemDrop", json::array({{{"mst_id", 1},
                                               {"enemyMstId", 1010},
                                               {"lvmin", 1},
                                               {"lvmax", 10},
                                               {"dropItemId", 30},
                                               {"dropRate", 100.0}},
                                              {{"mst_id", 2},
                                               {"enemyMstId", 1010},
                                               {"lvmin", 5},
                                               {"lvmax", 20},
                                               {"dropItemId", 20},
                                               {"dropRate", 100.0}},
                                              {{"mst_id", 3},
                                               {"enemyMstId", 1010},
                                               {"lvmin", 1},
                                               {"lvmax", 20},
                                               {"dropItemId", 40},
                                               {"dropRate", 0.0}},
                                              {{"mst_id", 4},
                                               {"enemyMstId", 2020},
                                               {"lvmin", 1},
                                               {"lvmax", 20},
                                               {"dropItemId", 50},
                                               {"dropRate", 100.0}}}));
  const MstEnemy e = Enemy(0, 0);
  EXPECT_EQ(EnemyManager::LotteryDropItem(*w, 7, &e), (std::vector<int>{30, 20}));
  EXPECT_EQ(EnemyManager::LotteryDropItem(*w, 15, &e), (std::vector<int>{20}));
  EXPECT_TRUE(EnemyManager::LotteryDropItem(*w, 50, &e).empty()) << "no band, no drop";
  EXPECT_TRUE(w.w.log.Contains("DropItem(30) select:"));
  EXPECT_TRUE(w.w.log.Contains("--- <color=red>Drop!</color>")) << "sinks get the colour tag as logged";
  EXPECT_TRUE(w.w.log.Contains("--- no drop"));
}

}  // namespace
