#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "game/frame/AttributionInitializer.h"
#include "tests/data/PlayerTelemetryTestSupport.h"

namespace game {
namespace {

using namespace player_telemetry_test;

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
