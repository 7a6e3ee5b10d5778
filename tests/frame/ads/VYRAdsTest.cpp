#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "engine/ui/Graphic.h"
#include "game/data/GlobalData.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/ads/AdsService.h"
#include "game/frame/ads/VYRAds.h"
#include "tests/support/TestWorld.h"

namespace {

struct VYRAdsFixture : ::testing::Test {
  testing_support::GameWorld w;
  game::VYRAds* ads = nullptr;
  engine::SceneObject *button = nullptr, *off = nullptr, *hour_root = nullptr, *minute_root = nullptr;
  engine::Text *hours = nullptr, *minutes = nullptr, *count = nullptr;
  VYRAdsFixture() {
    engine::SceneObject* root = w->CreateObject("Ads");
    auto child = [&](const char* name) { return w->CreateObject(name, root); };
    button = child("AdsButton");
    off = child("MovieBonusDisactive");
    hour_root = child("HourRoot");
    minute_root = child("MinuteRoot");
    hours = child("Hours")->AddComponent<engine::Text>();
    minutes = child("Minutes")->AddComponent<engine::Text>();
    count = child("Count")->AddComponent<engine::Text>();
    ads = root->AddComponent<game::VYRAds>();
    ads->ads_button = button;
    ads->movie_bonus_disactive = off;
    ads->disactive_hour_root = hour_root;
    ads->disactive_minute_root = minute_root;
    ads->disactive_time_hour = hours;
    ads->disactive_time_minute = minutes;
    ads->daily_count_text = count;
    w->RunFrames(1);
  }
};

TEST_F(VYRAdsFixture, DailyCountShowsTheButtonOrTheWaitInHoursOrMinutes) {
  ads->SetDailyCount(0, 0, 25);
  EXPECT_FALSE(button->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  EXPECT_TRUE(minute_root->activeSelf());
  EXPECT_FALSE(hour_root->activeSelf());
  EXPECT_EQ(minutes->text, "25");
  ads->SetDailyCount(0, 2, 25);
  EXPECT_TRUE(hour_root->activeSelf());
  EXPECT_FALSE(minute_root->activeSelf());
  EXPECT_EQ(hours->text, "2");
  ads->SetDailyCount(3, 0, 0);
  EXPECT_TRUE(button->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  EXPECT_EQ(count->text, "3");
}

TEST_F(VYRAdsFixture, AnAdvertNeverReadyFailsAfterTenWaits) {
  w->settings().Set("ads.ready", false);
  ads->SetDailyCount(1, 0, 0);
  ads->ShowAds();
  EXPECT_TRUE(ads->adsShowFlag);
  ads->ShowAds();  // ignored while one is being prepared
  w->RunFrames(60 * 6);
  EXPECT_EQ(ads->adsResult, game::VYRAds::RESULT::FAILED);
  EXPECT_FALSE(ads->adsShowFlag);
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Info, "ads view cancel [ready]"));
  EXPECT_EQ(game::AdsService::Of(*w).shows, 0);
}

TEST_F(VYRAdsFixture, NoAccountWatchesAndReceivesNothing) {
  w->State<game::GlobalData>().SaveData.userData.userID = std::string();
  ads->SetDailyCount(1, 0, 0);
  EXPECT_EQ(ads->RewardItem().item_id, 1003);
  const int before = game::PlayerItemManager::GetItemAmount(*w, 1003);
  ads->ShowAds();
  w->RunFrames(10);
  EXPECT_EQ(ads->adsResult, game::VYRAds::RESULT::SUCCESS);
  EXPECT_FALSE(ads->IsReporting());
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, 1003), before);
}

}  // namespace
