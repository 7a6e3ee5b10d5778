#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/codec/MessagePack.h"
#include "engine/core/World.h"
#include "game/data/PlayerTelemetryManager.h"
#include "tests/data/PlayerTelemetryTestSupport.h"

namespace game {
namespace {

using namespace player_telemetry_test;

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

}  // namespace
}  // namespace game
