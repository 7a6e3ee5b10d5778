#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/data/MasterAccess.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/PrefabName.h"
#include "game/frame/ads/AdsRewardManager.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(AdsRewardManager, DrawWalksTheRatesOfTheRowsInBand) {
  std::vector<game::MstAdsReward> rows(3);
  rows[0] = {1, 1, 0, 10, 1, 1001, 100};
  rows[1] = {2, 2, 0, 10, 3, 4001, 1};
  rows[2] = {3, 3, 11, 20, 5, 2001, 1};  // out of band for level 10
  EXPECT_EQ(game::AdsRewardManager::RateSum(rows, 10), 4);
  const int expected[] = {1, 2, 2, 2};
  for (int r = 1; r <= 4; ++r)
    EXPECT_EQ(game::AdsRewardManager::Pick(rows, 10, r)->mst_id, expected[r - 1]) << r;
  EXPECT_EQ(game::AdsRewardManager::Pick(rows, 20, 5)->mst_id, 3);  // both band ends included
}

TEST(AdsRewardManager, NoRowInBandGivesOneContinueItem) {
  testing_support::GameWorld w;
  ASSERT_TRUE(w->State<game::MasterTables>().SetMaster(
      "MstAdsReward",
      R"([{"id": 1, "mst_id": 7, "level_min": 0, "level_max": 5, "rate": 2, "item_id": 1001, "amount": 9}])"));
  const game::MstAdsReward in_band = game::AdsRewardManager::GetLotteryItem(*w, 5);
  EXPECT_EQ(in_band.mst_id, 7);
  const game::MstAdsReward none = game::AdsRewardManager::GetLotteryItem(*w, 6);
  EXPECT_EQ(none.mst_id, 0);
  EXPECT_EQ(none.item_id, 1003);
  EXPECT_EQ(none.amount, 1);
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Error, "MstAdsReward has no row for total level 6"));
}

// The game's table: every level from its lowest band to its highest draws a
// row, and every reward is an item with a master row and an icon.
TEST(AdsRewardManager, TheGamesTableCoversEveryLevelWithRealItems) {
  testing_support::GameWorld w;
  game::MasterAccess(*w).LoadBuiltInTables();
  const game::MasterTables& tables = w->State<game::MasterTables>();
  const std::vector<game::MstAdsReward>& rows = tables.Instance<game::MstAdsReward>().DataList();
  ASSERT_FALSE(rows.empty());
  int low = rows[0].level_min, high = rows[0].level_max;
  for (const game::MstAdsReward& row : rows) {
    SCOPED_TRACE("row " + std::to_string(row.mst_id));
    EXPECT_GT(row.rate, 0);
    EXPECT_GT(row.amount, 0);
    EXPECT_NE(tables.Get<game::MstItem>(row.item_id), nullptr);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(TEST_CONTENT_DIR) / "Prefabs/ItemIcon" /
                                        (game::PrefabName::ItemIcon(row.item_id) + ".json")));
    low = std::min(low, row.level_min);
    high = std::max(high, row.level_max);
  }
  EXPECT_LE(low, 1);
  for (int level = low; level <= high; ++level)
    ASSERT_GT(game::AdsRewardManager::RateSum(rows, level), 0) << "level " << level;
}

}  // namespace
