#include <gtest/gtest.h>

#include "game/data/PlayerTelemetryManager.h"
#include "tests/data/PlayerTelemetryTestSupport.h"

namespace game {
namespace {

using namespace player_telemetry_test;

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

}  // namespace
}  // namespace game
