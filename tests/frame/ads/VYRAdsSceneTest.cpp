#include <gtest/gtest.h>

#include <string>

#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/ads/VYRAds.h"
#include "game/frame/icons/ItemIcon.h"
#include "tests/frame/ads/VYRAdsSceneTestSupport.h"

using frame_test::InitialSceneAds;

namespace {

TEST_F(InitialSceneAds, WidgetsAreBoundAndHiddenUntilTheFirstCount) {
  EXPECT_EQ(ads->ads_button.Get(), At("AdsButton"));
  EXPECT_EQ(ads->movie_bonus_disactive.Get(), At("MovieBonusDisactive"));
  EXPECT_EQ(ads->disactive_hour_root.Get(), At("MovieBonusDisactive/HourRoot"));
  EXPECT_EQ(ads->disactive_minute_root.Get(), At("MovieBonusDisactive/MinuteRoot"));
  EXPECT_NE(ads->disactive_time_hour.Get(), nullptr);
  EXPECT_NE(ads->disactive_time_minute.Get(), nullptr);
  EXPECT_NE(ads->daily_count_text.Get(), nullptr);
  EXPECT_NE(ads->amount_text.Get(), nullptr);
  ASSERT_NE(ads->item_icon.Get(), nullptr);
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
  EXPECT_EQ(ads->item_icon->MstId(), ads->RewardItem().item_id);
  // Later counts keep the reward the button shows.
  const int drawn = ads->RewardItem().mst_id;
  for (int i = 0; i < 8; ++i) ads->SetDailyCount(1, 0, 0);
  EXPECT_EQ(ads->RewardItem().mst_id, drawn);
}

}  // namespace
