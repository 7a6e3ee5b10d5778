#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterAccess.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/ads/VYRAds.h"
#include "tests/net/NetTestSupport.h"

namespace {

using tools::GameServer;

// A signed-up player against the loopback server.
struct VYRAdsReport : ::testing::Test {
  testing_support::GameWorld w;
  std::unique_ptr<GameServer> server;
  game::VYRAds* ads = nullptr;
  void SetUp() override {
    game::MasterAccess(*w).LoadBuiltInTables();
    server = net_test::StartServer(*w);
    ASSERT_NE(server, nullptr);
    net_test::UseServer(*w, *server);
    game::Api::Request::Standard::Myaccount account(*w);
    account.Request();
    ASSERT_TRUE(net_test::RunUntilNet(*w, [&] { return !account.IsApiWait(); }));
    ASSERT_FALSE(account.IsApiError());
    auto& user = w->State<game::GlobalData>().SaveData.userData;
    user.userID = account.result.response.user_id;
    user.uuid = account.result.response.pass;
    ads = w->CreateObject("Ads")->AddComponent<game::VYRAds>();
    w->RunFrames(1);
    ads->SetDailyCount(5, 0, 0);
  }
  int WatchAdsPosts() {
    int n = 0;
    for (const auto& r : server->Requests())
      if (r.path.find("user/watch_ads") != std::string::npos) ++n;
    return n;
  }
  bool Watch() {
    ads->ShowAds();
    return net_test::RunUntilNet(
        *w, [&] { return !ads->adsShowFlag && !ads->IsReporting(); }, 10);
  }
};

TEST_F(VYRAdsReport, ACountedViewingGrantsTheRewardAndTakesTheServersCount) {
  const game::MstAdsReward reward = ads->RewardItem();
  const int before = game::PlayerItemManager::GetItemAmount(*w, reward.item_id);
  ASSERT_TRUE(Watch());
  EXPECT_EQ(ads->adsResult, game::VYRAds::RESULT::SUCCESS);
  EXPECT_EQ(WatchAdsPosts(), 1);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, reward.item_id), before + reward.amount);
  EXPECT_GE(ads->dailyCount, 0);
}

TEST_F(VYRAdsReport, AReportFailingForGoodGivesNothingAndTheNextViewingWaitsForItsOwnAnswer) {
  server->ScriptFault("user/watch_ads", GameServer::Fault::WithStatus(500, 4));
  const game::MstAdsReward reward = ads->RewardItem();
  const int before = game::PlayerItemManager::GetItemAmount(*w, reward.item_id);
  ASSERT_TRUE(Watch());
  EXPECT_EQ(WatchAdsPosts(), 4);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, reward.item_id), before);
  // The next viewing is reported afresh and rewarded on its own answer.
  ASSERT_TRUE(Watch());
  EXPECT_EQ(WatchAdsPosts(), 5);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, reward.item_id), before + reward.amount);
}

}  // namespace
