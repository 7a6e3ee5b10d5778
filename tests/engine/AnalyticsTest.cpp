#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Attribution.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using testing_support::TestWorld;

std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& path) {
  std::vector<nlohmann::ordered_json> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) out.push_back(nlohmann::ordered_json::parse(line));
  return out;
}

TEST(Analytics, LocalEventIsOneJsonLineWithPairsInOrderAndALogLine) {
  TestWorld w;
  Analytics& analytics = Analytics::Of(*w);
  analytics.CustomEvent("item_get", {{"item_7001", "10"}, {"a_first", "1"}});
  w->manual_clock()->Advance(5);
  analytics.CustomEvent("play_area", {{"area_10101", "1"}});

  const auto lines = ReadLines(w->files().PersistentDir() / LocalAnalytics::kFileName);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].dump(),
            R"({"time":1767225600000,"event":"item_get","params":{"item_7001":"10","a_first":"1"}})");
  EXPECT_EQ(lines[1]["time"], ManualWallClock::kStartMillis + 5);
  EXPECT_EQ(lines[1]["event"], "play_area");
  EXPECT_TRUE(w.log.Contains(LogLevel::Info, R"(analytics: {"time":1767225600000,"event":"item_get")"));
  EXPECT_EQ(&Analytics::Of(*w), &analytics) << "one implementation per World";
}

TEST(Analytics, TextThatIsNotUtf8IsWrittenReplacedNotRefused) {
  TestWorld w;
  Analytics::Of(*w).CustomEvent("bad\xff", {{"k", "v\xfe"}});
  const auto lines = ReadLines(w->files().PersistentDir() / LocalAnalytics::kFileName);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(w.log.Errors(), 0);
}

TEST(Analytics, UnwritableDirectoryWarnsOnceAndKeepsLogging) {
  TestWorld w;
  // A plain file where the data directory should be makes every write fail.
  std::filesystem::create_directories(w->files().PersistentDir().parent_path());
  std::ofstream(w->files().PersistentDir()) << "x";
  auto local = std::make_unique<LocalAnalytics>(*w);
  LocalAnalytics* raw = local.get();
  Analytics::Replace(*w, std::move(local));
  Analytics::Of(*w).CustomEvent("e1", {{"k", "1"}});
  Analytics::Of(*w).CustomEvent("e2", {{"k", "2"}});
  EXPECT_EQ(raw->file().FailedWrites(), 2);
  EXPECT_EQ(w.log.Warnings(), 1);
  EXPECT_TRUE(w.log.Contains(LogLevel::Info, "\"event\":\"e2\""));
}

class RecordingAnalytics : public Analytics {
 public:
  void CustomEvent(std::string_view name, const EventPairs& pairs) override {
    events.push_back({std::string(name), pairs});
  }
  std::vector<std::pair<std::string, EventPairs>> events;
};

TEST(Analytics, ReplaceInstallsAnotherImplementationAndNullRestoresTheLocalOne) {
  TestWorld w;
  auto rec = std::make_unique<RecordingAnalytics>();
  RecordingAnalytics* raw = rec.get();
  Analytics::Replace(*w, std::move(rec));
  Analytics::Of(*w).CustomEvent("x", {{"k", "v"}});
  ASSERT_EQ(raw->events.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(w->files().PersistentDir() / LocalAnalytics::kFileName));
  Analytics::Replace(*w, nullptr);
  EXPECT_NE(dynamic_cast<LocalAnalytics*>(&Analytics::Of(*w)), nullptr);
}

TEST(Attribution, LocalServiceRecordsEveryCallAndNeverTheDeveloperKey) {
  TestWorld w;
  const std::string key = "K3yK3yK3yK3yK3yK3yK3yK";
  Attribution& attribution = Attribution::Of(*w);
  attribution.Init(key, "com.example.game");
  attribution.Start(key, "AttributionInitializer");
  attribution.SetCustomerUserId("u-42");
  attribution.RichEvent("af_login", {{"login", "1"}});

  auto* local = dynamic_cast<LocalAttribution*>(&attribution);
  ASSERT_NE(local, nullptr);
  EXPECT_TRUE(local->started());
  EXPECT_EQ(local->app_id(), "com.example.game");
  EXPECT_EQ(local->customer_user_id(), "u-42");

  const auto path = w->files().PersistentDir() / LocalAttribution::kFileName;
  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["call"], "init");
  EXPECT_EQ(lines[0]["developer_key_set"], true);
  EXPECT_EQ(lines[1]["call"], "start");
  EXPECT_EQ(lines[1]["callback_object"], "AttributionInitializer");
  EXPECT_EQ(lines[2]["user_id"], "u-42");
  EXPECT_EQ(lines[3].dump(),
            R"({"time":1767225600000,"call":"event","event":"af_login","params":{"login":"1"}})");

  std::stringstream whole;
  whole << std::ifstream(path).rdbuf();
  EXPECT_EQ(whole.str().find(key), std::string::npos);
  EXPECT_FALSE(w.log.Contains(key));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The event file rolls over at its limit: the newest lines are in the file,
// the ones before in "<name>.1", and nothing older is kept.
TEST(Analytics, EventFileRollsOverKeepingTheNewest) {
  TestWorld w;
  w->settings().Set(EventFile::kMaxFileBytesSetting, 300);
  Analytics& analytics = Analytics::Of(*w);
  for (int i = 0; i < 20; ++i) analytics.CustomEvent("e", {{"n", std::to_string(i)}});
  const auto path = w->files().PersistentDir() / LocalAnalytics::kFileName;
  const auto rolled = std::filesystem::path(path.string() + ".1");
  EXPECT_LE(std::filesystem::file_size(path), 300u);
  EXPECT_LE(std::filesystem::file_size(rolled), 300u);
  const auto newest = ReadLines(path);
  const auto before = ReadLines(rolled);
  ASSERT_FALSE(newest.empty());
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(newest.back()["params"]["n"], "19");
  EXPECT_EQ(std::stoi(before.back()["params"]["n"].get<std::string>()) + 1,
            std::stoi(newest.front()["params"]["n"].get<std::string>()));
  // Attribution's file follows the same rule.
  Attribution& attribution = Attribution::Of(*w);
  for (int i = 0; i < 20; ++i) attribution.SetCustomerUserId(std::to_string(i));
  const auto attribution_path = w->files().PersistentDir() / LocalAttribution::kFileName;
  EXPECT_LE(std::filesystem::file_size(attribution_path), 300u);
  EXPECT_TRUE(std::filesystem::exists(attribution_path.string() + ".1"));
}

}  // namespace
}  // namespace engine
