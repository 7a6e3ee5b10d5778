#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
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

// Records what Update sees of every touch, frame by frame: "id:phase" joined
// by spaces (B began, M moved, S stationary, E ended, C canceled).
struct AllTouchesProbe : engine::Component {
  std::vector<std::string> frames;
  void Update() override {
    std::string seen;
    for (const engine::Touch& t : Input::Of(world()).touches()) {
      if (!seen.empty()) seen += ' ';
      seen += std::to_string(t.id) + ":" + "BMSEC"[static_cast<int>(t.phase)];
    }
    frames.push_back(seen);
  }
};

class MultiTouchTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    all = world->CreateObject("All")->AddComponent<AllTouchesProbe>();
  }
  AllTouchesProbe* all = nullptr;
};

TEST_F(MultiTouchTest, OnByDefaultEveryFingerIsReported) {
  EXPECT_TRUE(input().MultiTouchEnabled());
  input().Press(0, {10, 10});
  input().Press(1, {20, 20});
  world->RunFrames(1);
  input().Release(0);
  world->RunFrames(2);
  EXPECT_EQ(all->frames, (std::vector<std::string>{"0:B 1:B", "0:E 1:S", "1:S"}));
}

// Each step injects, then runs one frame; what Update saw is compared.
TEST_F(MultiTouchTest, OffOnlyTheFirstFingerIsReportedAndTheNextTakesOverWhenItLeaves) {
  struct Step {
    const char* inject;  // "p<id>" press, "m<id>" move, "r<id>" release, "c<id>" cancel
    const char* seen;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"a second finger is held back, then reported from the frame after the first left",
       {{"p0 p1", "0:B"}, {"m1", "0:S"}, {"r0", "0:E"}, {"", "1:B"}, {"", "1:S"}, {"r1", "1:E"}, {"", ""}}},
      {"a held-back finger that lifts is never seen",
       {{"p0", "0:B"}, {"p1", "0:S"}, {"r1", "0:S"}, {"r0", "0:E"}, {"", ""}}},
      {"a finger pressed in the frame the first one ended begins on the next",
       {{"p0", "0:B"}, {"", "0:S"}, {"r0 p1", "0:E"}, {"", "1:B"}, {"r1", "1:E"}}},
      {"a canceled first finger hands over like a released one, and a tap of the next is kept",
       {{"p3 p4 p5", "3:B"}, {"c3", "3:C"}, {"r4", "4:B"}, {"", "4:E"}, {"", "5:B"}, {"", "5:S"}}},
      {"a tap still counts while alone", {{"p0 r0", "0:B"}, {"", "0:E"}, {"", ""}}},
  };
  for (const Case& c : cases) {
    input().SetMultiTouchEnabled(false);
    all->frames.clear();
    std::vector<std::string> expected;
    for (const Step& s : c.steps) {
      for (std::string_view op(s.inject); !op.empty();) {
        const std::size_t end = std::min(op.find(' '), op.size());
        const int id = std::stoi(std::string(op.substr(1, end - 1)));
        switch (op[0]) {
          case 'p':
            input().Press(id, {static_cast<float>(id), 0});
            break;
          case 'm':
            input().Move(id, {static_cast<float>(id), 5});
            break;
          case 'r':
            input().Release(id);
            break;
          case 'c':
            input().Cancel(id);
            break;
        }
        op.remove_prefix(std::min(end + 1, op.size()));
      }
      world->RunFrames(1);
      expected.emplace_back(s.seen);
      EXPECT_LE(input().touchCount(), 1) << c.name;
    }
    EXPECT_EQ(all->frames, expected) << c.name;
    EXPECT_EQ(world.log.Warnings(), 0) << c.name;
    for (const auto& t : std::vector<engine::Touch>(input().touches())) input().Cancel(t.id);
    world->RunFrames(1);
  }
}

TEST_F(MultiTouchTest, AHeldBackFingerComesInAtItsCurrentPlace) {
  input().SetMultiTouchEnabled(false);
  input().Press(0, {100, 100});
  input().Press(1, {300, 400});
  world->RunFrames(1);
  input().Move(1, {320, 410});
  input().Release(0);
  world->RunFrames(2);
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().GetTouch(0).id, 1);
  EXPECT_EQ(input().GetTouch(0).position, (engine::Vec2{320, 410}));
  EXPECT_EQ(input().GetTouch(0).delta, (engine::Vec2{}));
  EXPECT_EQ(input().FindTouch(0), nullptr);
}

TEST_F(MultiTouchTest, SwitchingKeepsTheFirstTouchAndBringsHeldFingersBack) {
  input().Press(0, {1, 1});
  input().Press(1, {2, 2});
  input().Press(2, {3, 3});
  world->RunFrames(1);
  input().Release(2);
  input().SetMultiTouchEnabled(false);
  EXPECT_FALSE(input().MultiTouchEnabled());
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().GetTouch(0).id, 0);
  world->RunFrames(1);
  input().SetMultiTouchEnabled(true);
  world->RunFrames(2);
  EXPECT_EQ(all->frames, (std::vector<std::string>{"0:B 1:B 2:B", "0:S", "0:S 1:B", "0:S 1:S"}))
      << "the finger that was lifting while held back is gone; the other comes back as new";
  EXPECT_EQ(world.log.Warnings(), 0);
}

TEST(InputScript, BadEntriesAreNamed) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"[{\"touches\": []}]", "frame entry 0: 'frame' must be an integer from 1"},
      {"[{\"frame\": 1, \"touches\": [{\"phase\": \"tap\", \"x\": 1, \"y\": 1}]}]",
       "frame entry 0, touch 0: 'phase'"},
      {"[{\"frame\": 1, \"touches\": [{\"phase\": \"began\"}]}]", "'x' and 'y' are needed"},
      {"{\"screen\": [0, 5], \"frames\": []}", "screen[0]: 0 is out of range (1 to 32768)"},
      {"{\"frames\": 3}", "expected a list of frame entries"},
      {"not json", "not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(InputScript, NumbersOutOfRangeAndWrongKindsAreRefusedWithTheirPlace) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"screen": [1e10, 960], "frames": []})", "screen[0]: 1e+10 is out of range (1 to 32768)"},
      {R"({"screen": [640, -3], "frames": []})", "screen[1]: -3 is out of range"},
      {R"({"screen": [640, 1e400], "frames": []})", "not valid JSON: number out of range at byte 18"},
      {R"({"screen": [640, 960], "frames": [}})", "not valid JSON: malformed JSON at byte 35"},
      {R"({"screen": ["640", 960], "frames": []})", "screen[0] must be a number, not a string"},
      {R"({"screen": [640], "frames": []})", "screen: expected [width, height]"},
      {R"({"safe_area": [0, 0, 1e300, 10], "frames": []})", "safe_area[2]: 1e+300 is out of range"},
      {R"({"safe_area": [0, null, 10, 10], "frames": []})", "safe_area[1] must be a number, not null"},
      {R"([{"frame": 1e10, "touches": []}])",
       "frame entry 0: 'frame' must be an integer from 1 to 2147483647, not 1e+10"},
      {R"([{"frame": 18446744073709551615, "touches": []}])",
       "frame entry 0: 'frame': 18446744073709551615 is out of range (1 to 2147483647)"},
      {R"([{"frame": -9223372036854775808, "touches": []}])",
       "frame entry 0: 'frame': -9223372036854775808 is out of range"},
      {R"([{"frame": 0, "touches": []}])", "frame entry 0: 'frame': 0 is out of range"},
      {R"([{"frame": "3", "touches": []}])",
       "frame entry 0: 'frame' must be an integer from 1 to 2147483647, not a string"},
      {R"([{"frame": 2, "touches": [{"id": 4294967296, "phase": "ended"}]}])",
       "frame entry 0, touch 0: 'id': 4294967296 is out of range"},
      {R"([{"frame": 2, "touches": [{"id": 1.5, "phase": "ended"}]}])",
       "frame entry 0, touch 0: 'id' must be an integer from -2147483648 to 2147483647, not 1.5"},
      {R"([{"frame": 2, "touches": [{"phase": "began", "x": 1e39, "y": 0}]}])",
       "frame entry 0, touch 0: 'x': 1e+39 is out of range (-1e+06 to 1e+06)"},
      {R"([{"frame": 2, "touches": [{"phase": "moved", "x": 0, "y": -1e7}]}])",
       "touch 0: 'y': -1e+07 is out of range"},
      {R"([{"frame": 2, "touches": [{"phase": "began", "x": "10", "y": 0}]}])",
       "touch 0: 'x' must be a number, not a string"},
      {R"([{"frame": 2, "touches": [{"phase": "ended", "x": [1], "y": 0}]}])",
       "touch 0: 'x' must be a number, not an array"},
      {R"([{"frame": 2, "touches": [{"phase": "ended", "x": 5}]}])",
       "touch 0: 'x' and 'y' are needed together"},
      {R"([{"frame": 2, "touches": [7]}])", "frame entry 0, touch 0: expected an object, not 7"},
      {R"([{"frame": 2, "touches": ["began"]}])", "frame entry 0, touch 0: expected an object, not a string"},
      {R"([{"frame": 2, "touches": [{"phase": 1, "x": 1, "y": 1}]}])", "touch 0: 'phase' must be"},
      {R"([{"frame": 2, "touches": {"phase": "began"}}])", "frame entry 0: expected a 'touches' list"},
      {R"([[1, 2]])", "frame entry 0: expected an object, not an array"},
      {R"("frames")", "expected a list of frame entries"},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<InputScript> script;
    EXPECT_NO_THROW(script = InputScript::Parse(c.text, error)) << c.text;
    EXPECT_FALSE(script) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n  gave: " << error;
  }
}

TEST(InputScript, ValuesAtTheEndsOfTheirRangesAreKept) {
  std::string error;
  auto script = InputScript::Parse(R"({"screen": [32768, 1], "safe_area": [-1e6, 0, 1e6, 1], "frames": [
      {"frame": 2147483647, "touches": [{"id": -2147483648, "phase": "began", "x": -1e6, "y": 1e6}]},
      {"frame": 1, "touches": [{"id": 2147483647, "phase": "ended"}]}]})",
                                   error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->events().size(), 2u);
  EXPECT_EQ(script->events()[0].frame, 1);
  EXPECT_EQ(script->events()[0].id, 2147483647);
  EXPECT_FALSE(script->events()[0].has_position);
  EXPECT_EQ(script->events()[1].frame, 2147483647);
  EXPECT_EQ(script->events()[1].id, -2147483648);
  EXPECT_EQ(script->events()[1].position, (engine::Vec2{-1e6f, 1e6f}));
  EXPECT_EQ(script->LastFrame(), 2147483647);

  auto empty = InputScript::Parse("[]", error);
  ASSERT_TRUE(empty) << "no entries is a script, told apart from a refusal";
  EXPECT_TRUE(empty->events().empty());
}

TEST(InputScript, LoadNamesTheFileInItsError) {
  testing_support::TempDir dir;
  const auto file = dir.path() / "script.json";
  std::ofstream(file) << R"({"screen": [1e10, 960], "frames": []})";
  std::string error;
  EXPECT_FALSE(InputScript::Load(file, error));
  EXPECT_EQ(error, file.string() + ": screen[0]: 1e+10 is out of range (1 to 32768)");

  EXPECT_FALSE(InputScript::Load(dir.path() / "missing.json", error));
  EXPECT_EQ(error, (dir.path() / "missing.json").string() + ": cannot read (no such file)");
  EXPECT_FALSE(InputScript::Load(dir.path(), error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

}  // namespace
