#include <gtest/gtest.h>

#include <string>

#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/GlobalData.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/SceneControl.h"
#include "game/frame/ads/VYRAds.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/net/ApiRequests.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/game/SignedUpAccount.h"

namespace {

constexpr const char* kView = "AppBase/AdsView/";

// The advert widgets of the initial scene, as its scene control holds them.
struct InitialSceneAds : ::testing::Test {
  testing_support::GameWorld w;
  game::VYRAds* ads = nullptr;
  void SetUp() override {
    ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*w));
    engine::SceneObject* app = w->Find("AppBase");
    ASSERT_NE(app, nullptr);
    const game::SceneControl* control = app->GetComponent<game::SceneControl>();
    ASSERT_NE(control, nullptr);
    ads = control->ads.Get();
    ASSERT_NE(ads, nullptr);
    w->RunFrames(1);
  }
  engine::SceneObject* At(const std::string& path) { return w->Find(kView + path); }
  bool Shown(const std::string& path) {
    engine::SceneObject* o = At(path);
    return o != nullptr && o->activeSelf();
  }
  std::string TextAt(const std::string& path) {
    engine::SceneObject* o = At(path);
    const engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
};

TEST_F(InitialSceneAds, WidgetsAreBoundAndHiddenUntilTheFirstCount) {
  EXPECT_EQ(ads->AdsButton.Get(), At("AdsButton"));
  EXPECT_EQ(ads->MovieBonusDisactive.Get(), At("MovieBonusDisactive"));
  EXPECT_EQ(ads->DisactiveHourRoot.Get(), At("MovieBonusDisactive/HourRoot"));
  EXPECT_EQ(ads->DisactiveMinuteRoot.Get(), At("MovieBonusDisactive/MinuteRoot"));
  EXPECT_NE(ads->DisactiveTimeHour.Get(), nullptr);
  EXPECT_NE(ads->DisactiveTimeMinute.Get(), nullptr);
  EXPECT_NE(ads->DailyCountText.Get(), nullptr);
  EXPECT_NE(ads->_AmountText.Get(), nullptr);
  ASSERT_NE(ads->_ItemIcon.Get(), nullptr);
  EXPECT_FALSE(Shown("AdsButton"));
  EXPECT_FALSE(Shown("MovieBonusDisactive"));
  // The button's tap starts a viewing.
  ads->SetDailyCount(2, 0, 0);
  engine::Button* button = At("AdsButton")->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  w->settings().Set("ads.ready", false);
  button->Click();
  EXPECT_TRUE(ads->adsShowFlag);
}

TEST_F(InitialSceneAds, DailyCountShowsTheButtonOrTheWaitInHoursOrMinutes) {
  struct Case {
    int count, hours, minutes;
    bool button, hour_root, minute_root;
    const char* hour_text;
    const char* minute_text;
  };
  const Case cases[] = {
      {0, 0, 25, false, false, true, "", "25"},
      {0, 2, 25, false, true, false, "2", "25"},
      {3, 0, 0, true, false, false, "2", "25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.hours) + ":" + std::to_string(c.minutes));
    ads->SetDailyCount(c.count, c.hours, c.minutes);
    EXPECT_EQ(Shown("AdsButton"), c.button);
    EXPECT_EQ(Shown("MovieBonusDisactive"), !c.button);
    EXPECT_EQ(Shown("MovieBonusDisactive/HourRoot"), c.hour_root);
    EXPECT_EQ(Shown("MovieBonusDisactive/MinuteRoot"), c.minute_root);
    EXPECT_EQ(TextAt("MovieBonusDisactive/HourRoot/Time"), c.hour_text);
    EXPECT_EQ(TextAt("MovieBonusDisactive/MinuteRoot/Time"), c.minute_text);
    EXPECT_EQ(TextAt("AdsButton/DailyCount/Value"), std::to_string(c.count));
  }
}

// The scene's reward is drawn again when the first count arrives, after the
// save has been read: a player holding continue items draws from the table.
TEST_F(InitialSceneAds, TheFirstCountDrawsTheRewardOfTheSaveReadSinceTheSceneWoke) {
  EXPECT_EQ(ads->RewardItem().item_id, 1003);
  game::PlayerItemManager::AddItem(*w, 1003, 2);
  ads->SetDailyCount(1, 0, 0);
  EXPECT_NE(ads->RewardItem().mst_id, 0);
  EXPECT_EQ(TextAt("AdsButton/Amount"), "x" + std::to_string(ads->RewardItem().amount));
  EXPECT_EQ(ads->_ItemIcon->MstId(), ads->RewardItem().item_id);
  // Later counts keep the reward the button shows.
  const int drawn = ads->RewardItem().mst_id;
  for (int i = 0; i < 8; ++i) ads->SetDailyCount(1, 0, 0);
  EXPECT_EQ(ads->RewardItem().mst_id, drawn);
}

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
