#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/Analytics.h"

namespace testing_support {

// Analytics events by name with their pairs, in the order they were sent.
using AnalyticsEvents = std::vector<std::pair<std::string, engine::EventPairs>>;

// An analytics service that appends every event to a list the test holds.
class RecordingAnalytics : public engine::Analytics {
 public:
  explicit RecordingAnalytics(AnalyticsEvents& out) : out_(out) {}
  void CustomEvent(std::string_view name, const engine::EventPairs& pairs) override {
    out_.emplace_back(std::string(name), pairs);
  }

 private:
  AnalyticsEvents& out_;
};

}  // namespace testing_support
