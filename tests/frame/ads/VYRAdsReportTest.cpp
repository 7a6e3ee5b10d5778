#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Settings.h"
#include "engine/resource/Resources.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterAccess.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/ads/AdsService.h"
#include "game/frame/ads/VYRAds.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/game/SignedUpAccount.h"

namespace {

using tools::GameServer;

// A signed-up player against the loopback server.
struct VYRAdsReport : ::testing::Test {
  testing_support::GameWorld w;
  std::unique_ptr<GameServer> server;
  game::VYRAds* ads = nullptr;
  void SetUp() override {
    game::MasterAccess(*w).LoadBuiltInTables();
    auto host = w->resources().LoadTemplate("System/Dialogs");
    ASSERT_TRUE(host);
    w->Instantiate(*host);
    server = net_test::StartServer(*w);
    ASSERT_NE(server, nullptr);
    net_test::UseServer(*w, *server);
    ASSERT_TRUE(testing_support::SignUpOnServer(*w));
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
  bool Saved() { return std::filesystem::exists(w->State<game::GlobalData>().SaveData.filepath()); }
  bool Watch() {
    ads->ShowAds();
    return net_test::RunUntilNet(
        *w, [&] { return !ads->adsShowFlag && !ads->IsReporting(); }, 10);
  }
};

TEST_F(VYRAdsReport, ACountedViewingGrantsTheRewardAndTakesTheServersCount) {
  // A player without a continue item is given one, and its event names reward row 0.
  const game::MstAdsReward reward = ads->RewardItem();
  ASSERT_EQ(game::PlayerItemManager::GetItemAmount(*w, 1003), 0);
  EXPECT_EQ(reward.item_id, 1003);
  EXPECT_EQ(reward.amount, 1);
  EXPECT_EQ(reward.mst_id, 0);
  ASSERT_TRUE(Watch());
  EXPECT_EQ(ads->adsResult, game::VYRAds::RESULT::SUCCESS);
  EXPECT_EQ(WatchAdsPosts(), 1);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, 1003), 1);
  EXPECT_TRUE(Saved());
  EXPECT_TRUE(w.log.Contains("[ads_reward]reward_0:1"));
  EXPECT_EQ(ads->dailyCount, 4);
}

// Neither an advert service that never starts, nor an advert that never gets
// ready, nor a player without an account reaches the server, and none of
// them is given anything.
TEST_F(VYRAdsReport, NothingIsReportedWithoutAReadyAdvertOrAnAccount) {
  struct Case {
    const char* name;
    bool started, ready, account;
    game::VYRAds::RESULT result;
    const char* logged;
  };
  const Case cases[] = {
      {"never ready", true, false, true, game::VYRAds::RESULT::FAILED, "ads view cancel [ready]"},
      {"no account", true, true, false, game::VYRAds::RESULT::SUCCESS, "item get"},
      {"never started", false, true, true, game::VYRAds::RESULT::FAILED, "ads view cancel [initialize]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::AdsService::Of(*w).started = c.started;
    w->settings().Set("ads.starts", c.started);
    w->settings().Set("ads.ready", c.ready);
    if (!c.account) w->State<game::GlobalData>().SaveData.userData.userID = std::string();
    const int shows = game::AdsService::Of(*w).shows;
    ads->ShowAds();
    if (!c.started || !c.ready) {
      // Ten waits of half a second: still waiting just before the fifth second.
      w->RunFrames(60 * 5 - 6);
      EXPECT_TRUE(ads->adsShowFlag);
    }
    ASSERT_TRUE(net_test::RunUntilNet(
        *w, [&] { return !ads->adsShowFlag && !ads->IsReporting(); }, 10));
    w->RunFrames(5);
    EXPECT_EQ(ads->adsResult, c.result);
    EXPECT_TRUE(w.log.Contains(engine::LogLevel::Info, c.logged));
    EXPECT_EQ(game::AdsService::Of(*w).shows, shows + (c.started && c.ready ? 1 : 0));
    EXPECT_EQ(WatchAdsPosts(), 0);
    EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, 1003), 0);
    EXPECT_FALSE(Saved());
  }
}

TEST_F(VYRAdsReport, WithoutAGameIdTheAdvertServiceNeverStarts) {
  game::AdsService::Of(*w).started = false;
  w->settings().Set("ads.user_code", std::string());
  ads->ShowAds();
  w->RunFrames(60 * 6);
  EXPECT_EQ(ads->adsResult, game::VYRAds::RESULT::FAILED);
  EXPECT_FALSE(game::AdsService::Of(*w).IsInitialized());
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Error, "no game id"));
  EXPECT_EQ(WatchAdsPosts(), 0);
}

TEST_F(VYRAdsReport, AReportFailingForGoodGivesNothingAndTheNextViewingWaitsForItsOwnAnswer) {
  server->ScriptFault("user/watch_ads", GameServer::Fault::WithStatus(500, 4));
  const game::MstAdsReward reward = ads->RewardItem();
  const int before = game::PlayerItemManager::GetItemAmount(*w, reward.item_id);
  ASSERT_TRUE(Watch());
  EXPECT_EQ(WatchAdsPosts(), 4);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, reward.item_id), before);
  EXPECT_FALSE(Saved());
  // The failure is told with the server error's notice.
  game::Dialog_OK* dialog = nullptr;
  ASSERT_TRUE(w->RunUntil(
      [&] {
        dialog = game::DialogRoot::Instance(*w)->object().GetComponentInChildren<game::Dialog_OK>();
        return dialog != nullptr && dialog->State() == game::DialogBase::STATE::WAIT;
      },
      120));
  EXPECT_EQ(dialog->title, game::CommonMessage::Get(*w, 10001));
  EXPECT_EQ(dialog->message, game::CommonMessage::Get(*w, 10002));
  EXPECT_EQ(dialog->button_text, game::CommonMessage::Get(*w, 10003));
  dialog->OnButtonOK();
  // The next viewing is reported afresh and rewarded on its own answer.
  ASSERT_TRUE(Watch());
  EXPECT_EQ(WatchAdsPosts(), 5);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, reward.item_id), before + reward.amount);
}

}  // namespace
