#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "tests/title/TitleTestWorld.h"

using title_test::Ids;
using title_test::STATE;

namespace {

using SceneTitleTest = title_test::TitleTest;

// A finished player: the list and its tables, the asset list (nothing to
// download), the login with the stones and its event, then the home menu.
TEST_F(SceneTitleTest, FinishedPlayerDownloadsLogsInAndGoesHome) {
  SaveAccount(game::TutorialState::Finished);
  server->ReplaceTable("list", R"([{"mstName":"MstItem","version":1}])");
  std::ifstream shipped(std::string(TEST_CONTENT_DIR) + "/master/MstItem.json");
  nlohmann::json items = nlohmann::json::parse(shipped);
  items[0]["name"] = "Fresh jewel";
  server->ReplaceTable("MstItem", items.dump());
  OpenTitle();
  title()->OnButtonStart();
  ASSERT_TRUE(Run([&] { return title()->State() == STATE::DECIDE_WAIT; }));
  EXPECT_EQ(Count("resource/master/list.json"), 1);
  EXPECT_EQ(Count("resource/master/MstItem.json"), 1);
  const game::MstItem* item =
      W()->State<game::MasterTables>().Get<game::MstItem>(items[0]["mst_id"].get<int>());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->name, "Fresh jewel");  // the table reloaded
  EXPECT_EQ(Count("user/info"), 1);
  EXPECT_EQ(Count("standard/myaccount"), 1);  // the one made by the set-up
  const nlohmann::json account = server->StateCopy()["accounts"][*user().userID];
  EXPECT_EQ(global().Coin, account["stone_count"].get<int>());
  EXPECT_EQ(global().FreeCoin, account["free_stone_count"].get<int>());
  EXPECT_FALSE(global().IsOffline);
  EXPECT_TRUE(W().log.Contains(engine::LogLevel::Debug, "[af_login]login:1"));  // the login event
  ASSERT_TRUE(W()->RunUntil([&] { return W()->CurrentSceneName() == "Scene_HomeMenu"; }, 200));
}

}  // namespace
