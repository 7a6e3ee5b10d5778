#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/ads/VYRAds.h"
#include "tests/frame/ads/VYRAdsSceneTestSupport.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/game/SignedUpAccount.h"

using frame_test::InitialSceneAds;

namespace {

TEST_F(InitialSceneAds, TheDaysLastViewingHidesTheButton) {
  tools::GameServer::Config config;
  config.resource_dir = TEST_RESOURCE_DIR;
  config.key_phrase = w->settings().GetString("master.key_phrase");
  config.iv_phrase = w->settings().GetString("master.iv_phrase");
  config.ads_per_day = 1;
  tools::GameServer server(config);
  ASSERT_TRUE(server.Start(0));
  net_test::UseServer(*w, server);
  ASSERT_TRUE(testing_support::SignUpOnServer(*w));

  ads->SetDailyCount(1, 0, 0);
  ASSERT_TRUE(Shown("AdsButton"));
  ads->ShowAds();
  ASSERT_TRUE(net_test::RunUntilNet(
      *w, [&] { return !ads->adsShowFlag && !ads->IsReporting(); }, 10));
  EXPECT_EQ(ads->adsResult, game::VYRAds::RESULT::SUCCESS);
  EXPECT_EQ(ads->dailyCount, 0);
  EXPECT_FALSE(Shown("AdsButton"));
  EXPECT_TRUE(Shown("MovieBonusDisactive"));
  EXPECT_NE(Shown("MovieBonusDisactive/HourRoot"), Shown("MovieBonusDisactive/MinuteRoot"));
  EXPECT_EQ(TextAt("AdsButton/DailyCount/Value"), "0");
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, 1003), 1);
  // No viewing is left: the next tap does nothing.
  ads->ShowAds();
  EXPECT_FALSE(ads->adsShowFlag);
}

}  // namespace
