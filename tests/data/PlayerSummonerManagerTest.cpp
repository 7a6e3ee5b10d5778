#include <gtest/gtest.h>

#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/PlayerSummonerManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

TEST(PlayerSummonerManager, ParamOfTheFirstRowOfTypeAndLevelOrOne) {
  testing_support::TestWorld w;
  ASSERT_TRUE(w->State<MasterTables>().SetMaster("MstLvupSummoner", R"([
    {"mst_id": 300, "type": 3, "lv": 0, "param": 0}, {"mst_id": 301, "type": 3, "lv": 1, "param": 5},
    {"mst_id": 302, "type": 3, "lv": 1, "param": 50}, {"mst_id": 401, "type": 4, "lv": 1, "param": 10},
    {"mst_id": 501, "type": 5, "lv": 0, "param": 300}, {"mst_id": 201, "type": 2, "lv": 2, "param": 40},
    {"mst_id": 101, "type": 1, "lv": 0, "param": 3}])"));
  struct Case {
    int (*get)(engine::World&, int);
    int level, expected;
  };
  const Case cases[] = {
      {&PlayerSummonerManager::GetShieldCoolTimeCutParam, 0, 0},
      {&PlayerSummonerManager::GetShieldCoolTimeCutParam, 1, 5},  // the first of two rows counts
      {&PlayerSummonerManager::GetShieldCoolTimeCutParam, 2, 1},  // no row
      {&PlayerSummonerManager::GetMagicCoolTimeCutParam, 1, 10},
      {&PlayerSummonerManager::GetMagicCoolTimeCutParam, 0, 1},
      {&PlayerSummonerManager::GetArrowUsablleTimeParam, 0, 300},
      {&PlayerSummonerManager::GetArrowUsablleTimeParam, 7, 1},
      {&PlayerSummonerManager::GetTsukaimaLvCapParam, 2, 40},
      {&PlayerSummonerManager::GetBattleCardHoldParam, 0, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(c.get(*w, c.level), c.expected) << "level " << c.level;
  EXPECT_EQ(PlayerSummonerManager::GetShieldCoolTimeCut(*w, 1)->mst_id, 301);
  EXPECT_EQ(PlayerSummonerManager::GetArrowUsablleTime(*w, 1), nullptr);
  EXPECT_EQ(PlayerSummonerManager::GetList(*w).size(), 7u);
  EXPECT_EQ(&PlayerSummonerManager::GetSummonerData(*w), &w->State<GlobalData>().SaveData.summonerData);
}

}  // namespace
}  // namespace game
