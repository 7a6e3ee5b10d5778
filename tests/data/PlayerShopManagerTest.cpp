#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Analytics.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerShopManager.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using Event = std::pair<std::string, engine::EventPairs>;
using Events = testing_support::AnalyticsEvents;
using testing_support::RecordingAnalytics;

// Line-ups: 1 plain, 2 stock 3, 3 iOS only, 4 Android, 5 released at total
// level 30, 6 a pack (90001), 7 special tab Tsukaima, 8 released when area
// 10101 is cleared, 9 limit 0. Paid in jewels (1001) unless said otherwise.
class PlayerShopManagerTest : public ::testing::Test {
 protected:
  PlayerShopManagerTest() {
    engine::Analytics::Replace(*w, std::make_unique<RecordingAnalytics>(events));
    Load("MstShopLineup", R"([
      {"mst_id": 1, "category": 1, "tab": 1, "payment_item_id": 1001, "item_id": 4001, "price": 100, "limit": 10},
      {"mst_id": 2, "category": 1, "tab": 1, "payment_item_id": 1001, "item_id": 4001, "price": 100, "stock": 3, "limit": 5},
      {"mst_id": 3, "category": 1, "tab": 2, "payment_item_id": 1001, "item_id": 2001, "price": 10, "limit": 10, "platform": 1},
      {"mst_id": 4, "category": 1, "tab": 2, "payment_item_id": 1001, "item_id": 2001, "price": 10, "limit": 10, "platform": 2},
      {"mst_id": 5, "category": 1, "tab": 2, "payment_item_id": 1001, "item_id": 2002, "price": 10, "limit": 10,
       "condition": 1, "conditionValue": 30},
      {"mst_id": 6, "category": 3, "tab": 5, "payment_item_id": 1001, "item_id": 90001, "price": 1000, "limit": 1},
      {"mst_id": 7, "category": 3, "tab": 4, "payment_item_id": 1001, "item_id": 4002, "price": 10, "limit": 10},
      {"mst_id": 8, "category": 1, "tab": 1, "payment_item_id": 1001, "item_id": 4002, "price": 10, "limit": 10,
       "condition": 2, "conditionValue": 10101},
      {"mst_id": 9, "category": 1, "tab": 1, "payment_item_id": 0, "item_id": 4002, "price": 0, "limit": 0}])");
    Load("MstShopItemPack", R"([{"mst_id": 1, "pack_id": 90001, "item_id": 4001, "amount": 2},
                                {"mst_id": 2, "pack_id": 90001, "item_id": 1003, "amount": 1}])");
    Load("MstItem", R"([{"mst_id": 1001, "maxamount": 99999999}, {"mst_id": 1003, "maxamount": 99},
                        {"mst_id": 2001, "maxamount": 999}, {"mst_id": 2002, "maxamount": 999},
                        {"mst_id": 4001, "maxamount": 99}, {"mst_id": 4002, "maxamount": 99}])");
    Load("MstArea", R"([{"mst_id": 10101, "worldId": 10100}])");
    Load("MstWorld", R"([{"mst_id": 10100, "questId": 10000}])");
    Load("MstQuest", R"([{"mst_id": 10000}])");
  }

  void Load(std::string_view table, std::string_view json) {
    ASSERT_TRUE(w->State<MasterTables>().SetMaster(table, json)) << table;
  }
  SaveData& save() { return w->State<GlobalData>().SaveData; }
  const MstShopLineup* Row(int id) { return w->State<MasterTables>().Get<MstShopLineup>(id); }
  void Hold(int id, int amount) { save().itemData.AddItem(*w, id, amount); }
  std::vector<int> Listed() {
    std::vector<int> ids;
    for (const MstShopLineup* r : PlayerShopManager::GetProductList(*w)) ids.push_back(r->mst_id);
    return ids;
  }

  testing_support::TestWorld w;
  Events events;
};

TEST_F(PlayerShopManagerTest, ListingFollowsReleaseStockAndPlatform) {
  EXPECT_EQ(Listed(), (std::vector<int>{1, 2, 4, 6, 7, 9}));
  save().shopData.AddPurchasedProducts(2, 3);
  save().shopData.AddPurchasedProducts(1, 50);
  EXPECT_EQ(PlayerShopManager::GetStockAmount(*w, 2), 0);
  EXPECT_EQ(Listed(), (std::vector<int>{1, 4, 6, 7, 9})) << "stock 3 of 3 bought leaves; stock 0 stays";

  auto& owned = EnsureList(save().tsukaimaData.userTsukaimas);
  owned.push_back(UserTsukaima{100, 29});
  EXPECT_FALSE(PlayerShopManager::GetIsProductReleased(*w, 5));
  owned[0].level = 30;
  EXPECT_TRUE(PlayerShopManager::GetIsProductReleased(*w, 5));

  QuestAreaData cleared;
  cleared.area_id = 10101;
  cleared.clear_state = 2;
  save().questData.AddQuestAreaData(*w, cleared);
  EXPECT_EQ(Listed(), (std::vector<int>{1, 4, 5, 6, 7, 8, 9}));

  std::vector<int> special;
  for (const MstShopLineup* r : PlayerShopManager::GetProductList(*w, ShopCategory::Special))
    special.push_back(r->mst_id);
  EXPECT_EQ(special, (std::vector<int>{6, 7}));
  EXPECT_FALSE(PlayerShopManager::GetIsProductReleased(*w, 404));
  EXPECT_EQ(PlayerShopManager::GetStockAmount(*w, 404), 0);
}

TEST_F(PlayerShopManagerTest, MostPiecesPerPurchase) {
  struct Case {
    const char* what;
    int lineup, jewels, held_sold, bought, expected;
  };
  const Case cases[] = {
      {"sold item at its maximum", 1, 250, 99, 0, 0},
      {"payment buys two", 1, 250, 45, 0, 2},
      {"limit wins", 1, 100000, 0, 0, 10},
      {"room below the maximum wins", 1, 100000, 95, 0, 4},
      {"stock left wins", 2, 100000, 0, 1, 2},
      {"limit 0 is never bought", 9, 100000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    save().itemData = ItemData{};
    save().shopData = ShopData{};
    Hold(1001, c.jewels);
    Hold(Row(c.lineup)->item_id, c.held_sold);
    if (c.bought > 0) save().shopData.AddPurchasedProducts(c.lineup, c.bought);
    EXPECT_EQ(PlayerShopManager::GetPurchasableMaxAmount(*w, Row(c.lineup)), c.expected) << c.what;
  }
}

TEST_F(PlayerShopManagerTest, PackGivesEachItemWithoutItemPurchase) {
  ASSERT_TRUE(PlayerShopManager::IsPackItem(*w, Row(6)));
  PlayerShopManager::GetProduct(*w, Row(6), 2);
  EXPECT_EQ(save().itemData.SearchItem(4001)->amount, 4);
  EXPECT_EQ(save().itemData.SearchItem(1003)->amount, 2);
  EXPECT_EQ(events, (Events{{"item_get", {{"item_4001", "4"}}}, {"item_get", {{"item_1003", "2"}}}}));
  EXPECT_EQ(*save().shopData.purchasedProducts->Find(6), 2);
}

TEST_F(PlayerShopManagerTest, PlainRowSendsItemGetThenItemPurchase) {
  EXPECT_FALSE(PlayerShopManager::IsPackItem(*w, Row(7)));
  PlayerShopManager::GetProduct(*w, Row(7), 3);
  PlayerShopManager::GetProduct(*w, Row(7), 1);
  EXPECT_EQ(save().itemData.SearchItem(4002)->amount, 4);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0], (Event{"item_get", {{"item_4002", "3"}}}));
  EXPECT_EQ(events[1], (Event{"item_purchase", {{"product_7", "3"}}}));
  EXPECT_EQ(*save().shopData.purchasedProducts->Find(7), 4);
}

TEST_F(PlayerShopManagerTest, NewArrivalMarks) {
  save().shopData.lookedProducts.reset();
  EXPECT_TRUE(PlayerShopManager::IsNewProductArrival(*w, Row(1))) << "no looked-at list: every row is new";
  EXPECT_TRUE(PlayerShopManager::IsNewProductArrival(*w));
  for (int id : {1, 2, 4, 9}) save().shopData.AddLookedProduct(id);
  EXPECT_FALSE(PlayerShopManager::IsNewProductArrival(*w, ShopCategory::Normal)) << "5 and 8 are not listed";
  EXPECT_TRUE(PlayerShopManager::IsNewProductArrival(*w, ShopCategory::Special));
  EXPECT_TRUE(PlayerShopManager::IsNewProductArrival(*w, ShopCategory::Special, ShopTab::Tsukaima));
  EXPECT_FALSE(PlayerShopManager::IsNewProductArrival(*w, ShopCategory::Special, ShopTab::BattleItem));
  save().shopData.AddLookedProduct(6);
  save().shopData.AddLookedProduct(7);
  EXPECT_FALSE(PlayerShopManager::IsNewProductArrival(*w));
}

TEST_F(PlayerShopManagerTest, PlayedTalkGroups) {
  EXPECT_FALSE(PlayerShopManager::IsTalkAlreadyPlayed(*w, 3));
  save().shopData.AddPlayTalkGroup(3);
  EXPECT_TRUE(PlayerShopManager::IsTalkAlreadyPlayed(*w, 3));
  save().shopData.playTalkGroupList.reset();
  EXPECT_FALSE(PlayerShopManager::IsTalkAlreadyPlayed(*w, 3));
}

// The demo line-up 109: stock 4, at most 3 a purchase, 90 jewels a piece,
// released once a familiar's total level reaches 10.
TEST(PlayerShopManagerDemo, StockedRowIsReleasedByLevelAndItsStockLeftCapsAPurchase) {
  testing_support::GameWorld w;
  w->LoadSceneAsync("Scene_Initialize");
  w->RunFrames(1);
  SaveData& save = w->State<GlobalData>().SaveData;
  const MstShopLineup* row = w->State<MasterTables>().Get<MstShopLineup>(109);
  ASSERT_NE(row, nullptr);
  auto listed = [&] {
    for (const MstShopLineup* r : PlayerShopManager::GetProductList(*w, ShopCategory::Normal))
      if (r == row) return true;
    return false;
  };
  save.tsukaimaData = TsukaimaData{};
  EnsureList(save.tsukaimaData.userTsukaimas).push_back(UserTsukaima{100, 9});
  EXPECT_FALSE(listed()) << "total level 9";
  save.tsukaimaData.userTsukaimas->at(0).level = 10;
  EXPECT_TRUE(listed());
  save.itemData.AddItem(*w, 1001, 10000);
  struct Case {
    int bought, expected;
  };
  for (const Case& c : {Case{0, 3}, Case{1, 3}, Case{2, 2}, Case{3, 1}}) {
    save.shopData = ShopData{};
    if (c.bought > 0) save.shopData.AddPurchasedProducts(109, c.bought);
    EXPECT_EQ(PlayerShopManager::GetPurchasableMaxAmount(*w, row), c.expected) << c.bought << " bought";
  }
  save.shopData.AddPurchasedProducts(109, 1);
  EXPECT_FALSE(listed()) << "sold out";
}

}  // namespace
}  // namespace game
