#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/FrameRunner.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "tests/support/TestWorld.h"

using testing_support::TestWorld;

namespace {

// Notes, in its Update, the wall clock and the number of touches down.
class ClockReader : public engine::Component {
 public:
  std::vector<std::int64_t> millis;
  std::vector<int> touches;
  void Update() override {
    millis.push_back(world().clock().NowMillis());
    touches.push_back(engine::Input::Of(world()).touchCount());
  }
};

TEST(FrameRunner, OnlyAHeadlessRunTakesTheManualWallClock) {
  EXPECT_TRUE(app::UsesManualWallClock(app::Pacing::Headless));
  EXPECT_FALSE(app::UsesManualWallClock(app::Pacing::Realtime));
}

TEST(FrameRunner, ClockReadingIsTheRoundedExactSumOfFrames) {
  constexpr std::int64_t kStart = 1'000'000;
  struct Case {
    std::int64_t frames_done;
    std::int64_t millis;
  };
  const Case cases[] = {
      {0, kStart},
      {1, kStart + 17},  // 16.67
      {2, kStart + 33},  // 33.33
      {3, kStart + 50},
      {59, kStart + 983},  // 983.33
      {60, kStart + 1000},
      {61, kStart + 1017},
      {216'000, kStart + 3'600'000},             // an hour: no drift
      {5'184'000'001, kStart + 86'400'000'017},  // a day of frames and one more
      {-5, kStart},                              // before the first frame: the start
  };
  for (const Case& c : cases)
    EXPECT_EQ(app::FrameClockMillis(kStart, c.frames_done), c.millis) << "frames done " << c.frames_done;
}

TEST(FrameRunner, ManualClockMovesWithTheFramesFromItsStart) {
  TestWorld world;
  ASSERT_NE(world->manual_clock(), nullptr);
  const std::int64_t start = world->manual_clock()->NowMillis();
  auto* reader = world->CreateObject("reader")->AddComponent<ClockReader>();
  app::FrameRunner runner(*world, nullptr);
  for (int i = 0; i < 61; ++i) runner.Frame();
  ASSERT_EQ(reader->millis.size(), 61u);
  EXPECT_EQ(reader->millis[0], start);
  EXPECT_EQ(reader->millis[1], start + 17);
  EXPECT_EQ(reader->millis[2], start + 33);
  EXPECT_EQ(reader->millis[60], start + 1000);
  EXPECT_EQ(world->time().frame_count, 61);
}

// A frame run before the runner (the battle start's first frame) counts: the
// next frame reads one frame past the start.
TEST(FrameRunner, FramesRunBeforeTheRunnerCount) {
  TestWorld world;
  const std::int64_t start = world->manual_clock()->NowMillis();
  world->Frame(1.0 / 60.0);
  auto* reader = world->CreateObject("reader")->AddComponent<ClockReader>();
  app::FrameRunner runner(*world, nullptr);
  runner.Frame();
  ASSERT_EQ(reader->millis.size(), 1u);
  EXPECT_EQ(reader->millis[0], start + 17);
}

TEST(FrameRunner, ScriptedTouchesArriveOnTheirFrame) {
  TestWorld world;
  std::string error;
  auto script = engine::InputScript::Parse(R"([
      {"frame": 2, "touches": [{"id": 0, "phase": "began", "x": 10, "y": 20}]},
      {"frame": 4, "touches": [{"id": 0, "phase": "ended"}]}])",
                                           error);
  ASSERT_TRUE(script) << error;
  auto* reader = world->CreateObject("reader")->AddComponent<ClockReader>();
  app::FrameRunner runner(*world, &*script);
  for (int i = 0; i < 5; ++i) runner.Frame();
  EXPECT_EQ(reader->touches, (std::vector<int>{0, 1, 1, 1, 0}));
}

// Frames the World ran before the run began counting (a battle start's
// download) do not move the script: its taps come one by one on the run's
// own frames, each lifted before the next, as on a run without them.
TEST(FrameRunner, ScriptFramesAreTheRunsAfterFramesItDoesNotCount) {
  for (const int uncounted : {0, 1, 300}) {
    SCOPED_TRACE("frames before the run: " + std::to_string(uncounted));
    TestWorld world;
    for (int i = 0; i < uncounted; ++i) world->Frame(1.0 / 60.0);
    std::string error;
    auto script = engine::InputScript::Parse(R"([
        {"frame": 2, "touches": [{"id": 0, "phase": "began", "x": 10, "y": 20}]},
        {"frame": 3, "touches": [{"id": 0, "phase": "ended"}]},
        {"frame": 5, "touches": [{"id": 0, "phase": "began", "x": 10, "y": 20}]},
        {"frame": 6, "touches": [{"id": 0, "phase": "ended"}]}])",
                                             error);
    ASSERT_TRUE(script) << error;
    auto* reader = world->CreateObject("reader")->AddComponent<ClockReader>();
    app::FrameRunner runner(*world, &*script);
    runner.CountRunFrames(0);
    for (int i = 0; i < 7; ++i) runner.Frame();
    EXPECT_EQ(reader->touches, (std::vector<int>{0, 1, 1, 0, 1, 1, 0}));
    EXPECT_EQ(world.log.Warnings(), 0) << "no touch pressed while down";
  }
}

TEST(FrameRunner, WorldOnTheMachineClockIsLeftToIt) {
  testing_support::TempDir dirs;
  engine::WorldConfig config;
  config.resource_dir = dirs.path() / "res";
  config.persistent_dir = dirs.path() / "data";
  config.cache_dir = dirs.path() / "cache";
  config.manual_wall_clock = app::UsesManualWallClock(app::Pacing::Realtime);
  config.echo_log = false;
  engine::World world(config);
  ASSERT_EQ(world.manual_clock(), nullptr);
  app::FrameRunner runner(world, nullptr);
  runner.Frame(0.02);
  EXPECT_EQ(world.time().frame_count, 1);
}

}  // namespace
