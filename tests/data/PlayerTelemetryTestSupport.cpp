#include "tests/data/PlayerTelemetryTestSupport.h"

#include <memory>

#include "engine/core/World.h"
#include "game/data/GlobalData.h"

namespace game::player_telemetry_test {

PlayerTelemetryManagerTest::PlayerTelemetryManagerTest() {
  engine::Analytics::Replace(*w, std::make_unique<RecordingAnalytics>(analytics));
  auto attribution = std::make_unique<RecordingAttribution>(attributed);
  attribution_ = attribution.get();
  engine::Attribution::Replace(*w, std::move(attribution));
}

void PlayerTelemetryManagerTest::Own(int id, int vital, int attack, int defense) {
  EnsureList(w->State<GlobalData>().SaveData.tsukaimaData.userTsukaimas)
      .push_back(UserTsukaima{id, vital + attack + defense, 0.0f, attack, vital, defense});
}

Event PlayerTelemetryManagerTest::Sent() {
  EXPECT_EQ(analytics, attributed);
  EXPECT_EQ(analytics.size(), 1u);
  return analytics.empty() ? Event{} : analytics.back();
}

}  // namespace game::player_telemetry_test
