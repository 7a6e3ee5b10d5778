#include <gtest/gtest.h>

#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Attribution.h"
#include "game/data/PlayerTelemetryManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

int Lines(const engine::MemoryLogSink& log, engine::LogLevel level, const std::string& text) {
  int n = 0;
  for (const auto& e : log.Entries())
    if (e.level == level && e.line.find(text) != std::string::npos) ++n;
  return n;
}

// With the game's own services, one event reads as one information line
// with every parameter on it; the per-parameter lines and the attribution's
// copy of the event are debug lines, which the console shows only when asked.
TEST(PlayerTelemetryLog, AnEventIsOneInformationLineWithItsParameters) {
  testing_support::GameWorld w;
  PlayerTelemetryManager::SendBattleWin(*w, 3, 1001, 100101, 45, 12);
  const std::string name = "af_level_achieved_1001";
  EXPECT_EQ(Lines(w.log, engine::LogLevel::Info, name), 1);
  EXPECT_EQ(Lines(w.log, engine::LogLevel::Warning, name) + Lines(w.log, engine::LogLevel::Error, name), 0);
  std::size_t params = 0;
  for (const auto& e : w.log.Entries()) {
    if (e.level != engine::LogLevel::Info || e.line.find(name) == std::string::npos) continue;
    ASSERT_EQ(e.line.rfind("analytics: ", 0), 0u) << e.line;
    const auto line = nlohmann::json::parse(e.line.substr(11), nullptr, false);
    ASSERT_TRUE(line.is_object()) << e.line;
    EXPECT_EQ(line["event"], name);
    EXPECT_EQ(line["params"]["medal_3"], "1");
    EXPECT_EQ(line["params"]["tsukaima_100101"], "1");
    EXPECT_EQ(line["params"]["jewel"], "45");
    EXPECT_EQ(line["params"]["exp"], "12");
    params = line["params"].size();
  }
  EXPECT_GE(params, 4u);
  EXPECT_EQ(Lines(w.log, engine::LogLevel::Debug, "<color=yellow>[" + name + "]"), static_cast<int>(params))
      << "one debug line per parameter";
  EXPECT_EQ(Lines(w.log, engine::LogLevel::Debug, "attribution: "), 1);
  EXPECT_FALSE(w->log().Echoes(engine::LogLevel::Debug)) << "debug lines are not shown by default";
}

}  // namespace
}  // namespace game
