#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using engine::Component;
using engine::LogLevel;
using testing_support::TestWorld;

namespace {

class Probe : public Component {
 public:
  int value = 7;
};

// A failed check worth its fallback: the caller decides what to do next.
int CheckedHalf(engine::Log& log, int n) {
  if (!ENGINE_EXPECT(log, n % 2 == 0, "CheckedHalf of an odd number " + std::to_string(n))) return 0;
  return n / 2;
}

TEST(Assert, ReleaseLogsTheMistakeAndTheCallerGoesOn) {
#ifndef NDEBUG
  GTEST_SKIP() << "a build without NDEBUG stops on a failed check (see AssertDeathTest)";
#else
  engine::Log log;
  log.SetEcho(false);
  engine::MemoryLogSink sink;
  log.AddSink(&sink);
  EXPECT_EQ(CheckedHalf(log, 8), 4);
  EXPECT_EQ(sink.Errors(), 0) << "a check that holds logs nothing";
  EXPECT_EQ(CheckedHalf(log, 7), 0);
  ASSERT_EQ(sink.Errors(), 1);
  EXPECT_TRUE(
      sink.Contains(LogLevel::Error, "programming error: CheckedHalf of an odd number 7 (AssertTest.cpp:"));
  log.RemoveSink(&sink);
#endif
}

TEST(Assert, ReleaseEmptyRefDereferenceIsLoggedAndReadsNull) {
#ifndef NDEBUG
  GTEST_SKIP() << "a build without NDEBUG stops on a failed check (see AssertDeathTest)";
#else
  TestWorld world;
  auto* probe = world->CreateObject("Gone")->AddComponent<Probe>();
  engine::Ref<Probe> ref(probe);
  EXPECT_EQ(ref->value, 7);
  world->Destroy(&probe->object());
  world->RunFrames(1);
  EXPECT_EQ(ref.Get(), nullptr) << "Get stays a quiet null";
  EXPECT_EQ(world.log.Errors(), 0);
  EXPECT_EQ(ref.operator->(), nullptr);
  EXPECT_EQ(world.log.Errors(), 1);
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "dereferenced an empty Ref: its target is gone"));
#endif
}

class AssertDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef NDEBUG
    GTEST_SKIP() << "a build with NDEBUG logs and goes on (see Assert.Release*)";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#endif
  }
};

TEST_F(AssertDeathTest, DebugStopsWithTheMessage) {
  engine::Log log;
  log.SetEcho(false);
  EXPECT_DEATH(CheckedHalf(log, 7), "programming error: CheckedHalf of an odd number 7");
}

TEST_F(AssertDeathTest, DebugStopsOnAnEmptyRef) {
  EXPECT_DEATH(
      {
        TestWorld world;
        auto* probe = world->CreateObject("Gone")->AddComponent<Probe>();
        engine::Ref<Probe> ref(probe);
        world->Destroy(&probe->object());
        world->RunFrames(1);
        (void)ref->value;
      },
      "dereferenced an empty Ref: its target is gone");
  EXPECT_DEATH(
      {
        engine::Ref<Probe> never;
        (void)(*never).value;
      },
      "dereferenced a Ref that was never set");
}

}  // namespace
