#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/Analytics.h"
#include "engine/platform/Attribution.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/TestWorld.h"

// The fixture of the telemetry tests: both services replaced by recorders.
namespace game::player_telemetry_test {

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
  PlayerTelemetryManagerTest();
  void Own(int id, int vital, int attack, int defense);
  // The one event sent, after checking that both services got it alike.
  Event Sent();

  testing_support::TestWorld w;
  Events analytics;
  Events attributed;
  RecordingAttribution* attribution_ = nullptr;
};

}  // namespace game::player_telemetry_test
