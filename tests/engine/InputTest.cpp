#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "tests/support/TestWorld.h"

using engine::Input;
using engine::InputScript;
using engine::TouchPhase;
using testing_support::TestWorld;

namespace {

// Records what Update sees of touch 0, frame by frame.
struct TouchProbe : engine::Component {
  std::vector<int> phases;  // -1: no touch
  void Update() override {
    const auto& in = Input::Of(world());
    const engine::Touch* t = in.FindTouch(0);
    phases.push_back(t ? static_cast<int>(t->phase) : -1);
  }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { probe = world->CreateObject("Probe")->AddComponent<TouchProbe>(); }
  Input& input() { return Input::Of(*world); }
  TestWorld world;
  TouchProbe* probe = nullptr;
};

constexpr int kNone = -1;
constexpr int kBegan = static_cast<int>(TouchPhase::Began);
constexpr int kMoved = static_cast<int>(TouchPhase::Moved);
constexpr int kStationary = static_cast<int>(TouchPhase::Stationary);
constexpr int kEnded = static_cast<int>(TouchPhase::Ended);

TEST_F(InputTest, ATouchBeginsStaysAndEndsOverFrames) {
  input().Press(0, {100, 200});
  world->RunFrames(2);
  input().Move(0, {110, 200});
  world->RunFrames(1);
  input().Release(0);
  world->RunFrames(2);
  EXPECT_EQ(probe->phases, (std::vector<int>{kBegan, kStationary, kMoved, kEnded, kNone}));
  EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(InputTest, PressAndReleaseBeforeOneFrameStillGiveATap) {
  input().Press(0, {10, 10});
  input().Release(0);
  world->RunFrames(3);
  EXPECT_EQ(probe->phases, (std::vector<int>{kBegan, kEnded, kNone}));
}

TEST_F(InputTest, ScreenDefaultsToTheReferenceAndSafeAreaFollowsItsSize) {
  EXPECT_EQ(input().screen_width(), 640);
  EXPECT_EQ(input().screen_height(), 960);
  input().SetScreenSize(1125, 2436);
  EXPECT_EQ(input().safe_area(), (engine::Rect{0, 0, 1125, 2436}));
  input().SetScreenSize(0, 100);
  EXPECT_EQ(input().screen_width(), 1125) << "refused";
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "screen size 0x100 refused"));
  EXPECT_EQ(input().GetTouch(3).phase, TouchPhase::Canceled);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "touch index 3"));
}

TEST_F(InputTest, ScriptFeedsTouchesOnTheirFrames) {
  std::string error;
  auto script = InputScript::Parse(R"({"screen": [750, 1334], "safe_area": [0, 10, 750, 1300], "frames": [
      {"frame": 3, "touches": [{"id": 0, "phase": "ended", "x": 20, "y": 30}]},
      {"frame": 2, "touches": [{"id": 0, "phase": "began", "x": 10, "y": 30}]}]})",
                                   error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->LastFrame(), 3);
  script->ApplyScreen(input());
  EXPECT_EQ(input().screen_width(), 750);
  EXPECT_EQ(input().safe_area(), (engine::Rect{0, 10, 750, 1300}));
  for (int i = 0; i < 4; ++i) {
    script->Feed(input(), world->time().frame_count + 1);
    world->RunFrames(1);
  }
  EXPECT_EQ(probe->phases, (std::vector<int>{kNone, kBegan, kEnded, kNone}));
}

TEST(InputScript, BadEntriesAreNamed) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"[{\"touches\": []}]", "frame entry 0: 'frame' must be an integer from 1"},
      {"[{\"frame\": 1, \"touches\": [{\"phase\": \"tap\", \"x\": 1, \"y\": 1}]}]", "frame entry 0, touch 0: 'phase'"},
      {"[{\"frame\": 1, \"touches\": [{\"phase\": \"began\"}]}]", "'x' and 'y' are needed"},
      {"{\"screen\": [0, 5], \"frames\": []}", "'screen'"},
      {"{\"frames\": 3}", "expected a list of frame entries"},
      {"not json", "not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
