#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/codec/MessagePack.h"
#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Attribution.h"
#include "game/data/GlobalData.h"
#include "game/frame/AttributionInitializer.h"
#include "game/frame/PlayerTelemetryManager.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::EventPairs;
using Event = std::pair<std::string, EventPairs>;
using Events = testing_support::AnalyticsEvents;
using testing_support::RecordingAnalytics;

class RecordingAttribution : public engine::Attribution {
 public:
  explicit RecordingAttribution(Events& out) : out_(out) {}
  void Init(std::string_view key, std::string_view app_id) override {
    calls.push_back("init " + std::string(app_id));
  }
  void Start(std::string_view key, std::string_view callback) override {
    calls.push_back("start " + std::string(callback) + (key.empty() ? " without key" : " with key"));
  }
  void SetCustomerUserId(std::string_view id) override { calls.push_back("user " + std::string(id)); }
  void RichEvent(std::string_view name, const EventPairs& pairs) override {
    out_.emplace_back(std::string(name), pairs);
  }
  std::vector<std::string> calls;

 private:
  Events& out_;
};

class PlayerTelemetryManagerTest : public ::testing::Test {
 protected:
  PlayerTelemetryManagerTest() {
    engine::Analytics::Replace(*w, std::make_unique<RecordingAnalytics>(analytics));
    auto attribution = std::make_unique<RecordingAttribution>(attributed);
    attribution_ = attribution.get();
    engine::Attribution::Replace(*w, std::move(attribution));
  }
  void Own(int id, int vital, int attack, int defense) {
    EnsureList(w->State<GlobalData>().SaveData.tsukaimaData.userTsukaimas)
        .push_back(UserTsukaima{id, vital + attack + defense, 0.0f, attack, vital, defense});
  }
  // The one event sent, after checking that both services got it alike.
  Event Sent() {
    EXPECT_EQ(analytics, attributed);
    EXPECT_EQ(analytics.size(), 1u);
    return analytics.empty() ? Event{} : analytics.back();
  }

  testing_support::TestWorld w;
  Events analytics;
  Events attributed;
  RecordingAttribution* attribution_ = nullptr;
};

TEST_F(PlayerTelemetryManagerTest, EmptyTableSendsNothingToEitherService) {
  PlayerTelemetryManager::SendTelemetry(*w, "anything", {});
  PlayerTelemetryManager::SendEnemyDefeat(*w, engine::InsertionMap<int, int>{});
  EXPECT_TRUE(analytics.empty());
  EXPECT_TRUE(attributed.empty());
  EXPECT_FALSE(w.log.Contains("anything"));
}

TEST_F(PlayerTelemetryManagerTest, EachPairIsLoggedInOrderWithItsColourMarkup) {
  PlayerTelemetryManager::SendTelemetry(*w, "custom", {{"b", "2"}, {"a", "1"}});
  EXPECT_EQ(Sent(), (Event{"custom", {{"b", "2"}, {"a", "1"}}}));
  std::vector<std::string> lines;
  for (const auto& e : w.log.Entries())
    if (e.line.rfind("<color=yellow>", 0) == 0) lines.push_back(e.line);
  EXPECT_EQ(lines, (std::vector<std::string>{"<color=yellow>[custom]b:2</color>",
                                             "<color=yellow>[custom]a:1</color>"}));
}

TEST_F(PlayerTelemetryManagerTest, TypedEventsCarryTheirNamesAndPairs) {
  struct Case {
    std::function<void(engine::World&)> send;
    Event expected;
  };
  const Case cases[] = {
      {[](auto& w) { PlayerTelemetryManager::SendItemGet(w, 4001, 10); },
       {"item_get", {{"item_4001", "10"}}}},
      {[](auto& w) { PlayerTelemetryManager::SendItemConsume(w, 1004, 20); },
       {"item_consume", {{"item_1004", "20"}}}},
      {[](auto& w) { PlayerTelemetryManager::SendItemPurchase(w, 105, 2); },
       {"item_purchase", {{"product_105", "2"}}}},
      {[](auto& w) { PlayerTelemetryManager::SendUnlockWorld(w, 10500); },
       {"unlock_world", {{"world_10500", "1"}}}},
      {[](auto& w) { PlayerTelemetryManager::SendTutorialIsCleared(w); },
       {"af_tutorial_completion", {{"tutorial_complete", "1"}}}},
      {[](auto& w) { PlayerTelemetryManager::SendLogin(w); }, {"af_login", {{"login", "1"}}}},
      {[](auto& w) { PlayerTelemetryManager::SendGameOverEnemy(w, 1020, 3, 4, 5); },
       {"enemy_gameover_1020",
        {{"level_total_12", "1"},
         {"enemy_vital_3", "1"},
         {"enemy_attack_4", "1"},
         {"enemy_defense_5", "1"}}}},
      {[](auto& w) { PlayerTelemetryManager::SendPlayArea(w, 10101); }, {"play_area", {{"area_10101", "1"}}}},
      {[](auto& w) { PlayerTelemetryManager::SendGetTsukaima(w, 200); },
       {"get_tsukaima", {{"tsukaima_200", "1"}}}},
      {[](auto& w) { PlayerTelemetryManager::SendAdsReward(w, 3); }, {"ads_reward", {{"reward_3", "1"}}}},
      {[](auto& w) {
         engine::InsertionMap<int, int> kills;
         kills.Set(1030, 2);
         kills.Set(1010, 5);
         PlayerTelemetryManager::SendEnemyDefeat(w, kills);
       },
       {"enemy_defeat", {{"enemy_1030", "2"}, {"enemy_1010", "5"}}}},
  };
  for (const Case& c : cases) {
    analytics.clear();
    attributed.clear();
    c.send(*w);
    EXPECT_EQ(Sent(), c.expected) << c.expected.first;
  }
}

TEST_F(PlayerTelemetryManagerTest, FamiliarLevelUpUsesTheSixDigitIdAndTheSavedLevels) {
  PlayerTelemetryManager::SendTsukaimaLvUp(*w, 1201);
  EXPECT_TRUE(analytics.empty()) << "not owned: nothing is sent";
  Own(1201, 4, 3, 3);
  PlayerTelemetryManager::SendTsukaimaLvUp(*w, 1201);
  EXPECT_EQ(Sent(), (Event{"tsukaima_levelup_001201",
                           {{"af_content_type", "001201"},
                            {"level_total_10", "1"},
                            {"level_vital_4", "1"},
                            {"level_attack_3", "1"},
                            {"level_defense_3", "1"}}}));
  EXPECT_EQ(PlayerTelemetryManager::SixDigits(1234567), "1234567");
  EXPECT_EQ(PlayerTelemetryManager::SixDigits(-12), "-000012");
}

TEST_F(PlayerTelemetryManagerTest, BattleResultsAddTheOwnedFamiliarsLevels) {
  PlayerTelemetryManager::SendBattleWin(*w, 3, 10101, 200, 150, 80);
  EXPECT_EQ(Sent(), (Event{"af_level_achieved_10101",
                           {{"medal_3", "1"}, {"tsukaima_200", "1"}, {"jewel", "150"}, {"exp", "80"}}}));
  Own(200, 5, 6, 7);
  analytics.clear();
  attributed.clear();
  PlayerTelemetryManager::SendBattleWin(*w, 3, 10101, 200, 150, 80);
  EXPECT_EQ(Sent(), (Event{"af_level_achieved_10101",
                           {{"medal_3", "1"},
                            {"tsukaima_200", "1"},
                            {"tsukaima_lv_total", "18"},
                            {"tsukaima_lv_vital_", "5"},
                            {"tsukaima_lv_attack_", "6"},
                            {"tsukaima_lv_defense_", "7"},
                            {"jewel", "150"},
                            {"exp", "80"}}}));
  analytics.clear();
  attributed.clear();
  PlayerTelemetryManager::SendBattleLose(*w, 0, 10102, 200, 4);
  EXPECT_EQ(Sent(), (Event{"af_level_lose_10102",
                           {{"medal_0", "1"},
                            {"tsukaima_200", "1"},
                            {"tsukaima_lv_total", "18"},
                            {"tsukaima_lv_vital", "5"},
                            {"tsukaima_lv_attack", "6"},
                            {"tsukaima_lv_defense", "7"},
                            {"wave_4", "1"}}}));
}

TEST_F(PlayerTelemetryManagerTest, AttributionStarterStartsTheServiceWithItsSettings) {
  w->settings().Set(AttributionInitializer::kDeveloperKeySetting, "AbCdEfGhIjKlMnOpQrStUv");
  w->settings().Set(AttributionInitializer::kAppIdSetting, "com.example.touchgame");
  engine::SceneObject* obj = w->CreateObject("AttributionInitializer");
  obj->AddComponent<AttributionInitializer>();
  w->RunFrames(1);
  EXPECT_EQ(attribution_->calls, (std::vector<std::string>{"init com.example.touchgame",
                                                           "start AttributionInitializer with key"}));
  w->RunFrames(1);
  EXPECT_EQ(attribution_->calls.size(), 2u) << "started once";
  EXPECT_FALSE(w.log.Contains("AbCdEfGhIjKlMnOpQrStUv"));
}

}  // namespace
}  // namespace game
