#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Selectable.h"
#include "tests/support/TestWorld.h"

using engine::Input;
using engine::InputScript;
using engine::SceneObject;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// Notes each frame (World frame number) on which a touch began or ended, and
// one draw of the World's Random per frame.
struct PressProbe : engine::Component {
  struct Press {
    std::int64_t frame;
    engine::Vec2 at;
  };
  std::vector<Press> presses;
  std::vector<std::int64_t> ends;
  std::vector<int> draws;
  void Update() override {
    for (const engine::Touch& t : Input::Of(world()).touches()) {
      if (t.phase == engine::TouchPhase::Began) presses.push_back({world().time().frame_count, t.position});
      if (t.phase == engine::TouchPhase::Ended) ends.push_back(world().time().frame_count);
    }
    draws.push_back(world().random().Range(0, 1'000'000));
  }
};

// A 640x960 screen: a canvas of the reference size, so canvas units are
// pixels and a widget at the canvas origin is at the screen's centre.
struct Rig {
  Rig() {
    engine::RegisterEngineTypes(world->types());
    probe = world->CreateObject("Probe")->AddComponent<PressProbe>();
    world->KeepAcrossScenes(&probe->object());
  }
  SceneObject* Canvas(const std::string& name, const std::string& children) {
    return world->Instantiate(nlohmann::json::parse(CanvasJson(name, children)), "steps test");
  }
  static std::string CanvasJson(const std::string& name, const std::string& children) {
    return R"({"name":")" + name + R"(","components":[{"type":"Canvas"},{"type":"CanvasScaler"}],
        "children":[)" +
           children + "]}";
  }
  static std::string Button(const std::string& name, float x, float y, float w, float h) {
    return R"({"name":")" + name + R"(","components":[{"type":"RectTransform","anchored_position":[)" +
           std::to_string(x) + "," + std::to_string(y) + R"(],"size_delta":[)" + std::to_string(w) + "," +
           std::to_string(h) + R"(]},{"type":"Image"},{"type":"Button"}]})";
  }
  InputScript Parse(const std::string& text) {
    std::string error;
    auto s = InputScript::Parse(text, error);
    EXPECT_TRUE(s) << error;
    return s ? std::move(*s) : InputScript{};
  }
  // Runs frames as the game's runner does, calling before(frame) ahead of each.
  void Run(InputScript& script, int frames, const std::function<void(std::int64_t)>& before = {}) {
    for (int i = 0; i < frames; ++i) {
      if (before) before(world->time().frame_count + 1);
      script.Feed(*world);
      world->RunFrames(1);
    }
  }
  TestWorld world;
  PressProbe* probe = nullptr;
};

// A tap waits for its object to show and to be interactable, settles, lands
// on the centre (or the given fraction) of its rectangle and lifts two frames
// later; "*" and "index" pick among several matches in tree order.
TEST(InputScriptSteps, TapWaitsForItsObjectAndLandsOnIt) {
  struct Case {
    const char* step;
    engine::Vec2 at;
  } cases[] = {
      {R"({"tap": "UI/Panel/OK", "settle": 5})", {320 + 100, 480 + 50}},
      {R"({"tap": "UI/*/OK", "settle": 5, "index": 1})", {320 - 100, 480 - 200}},
      {R"({"tap": "UI/Panel/OK", "settle": 5, "at": [1, 1]})", {320 + 100 + 40, 480 + 50 + 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    Rig rig;
    InputScript script = rig.Parse(std::string(R"({"steps": [)") + c.step + "]}");
    engine::Button* ok = nullptr;
    // The panel appears before frame 10, its button is interactable before frame 20.
    rig.Run(script, 60, [&](std::int64_t frame) {
      if (frame == 10) {
        SceneObject* ui = rig.Canvas(
            "UI", R"({"name":"Panel","children":[)" + Rig::Button("OK", 100, 50, 80, 40) +
                      R"(]},{"name":"Other","children":[)" + Rig::Button("OK", -100, -200, 80, 40) + "]}");
        ok = ui->Find("Panel/OK")->GetComponent<engine::Button>();
        ok->SetInteractable(false);
        if (c.at.x < 320) ui->Find("Other/OK")->GetComponent<engine::Button>()->SetInteractable(false);
      }
      if (frame == 20) {
        ok->SetInteractable(true);
        if (c.at.x < 320)
          ok->object()
              .parent()
              ->parent()
              ->Find("Other/OK")
              ->GetComponent<engine::Button>()
              ->SetInteractable(true);
      }
    });
    ASSERT_EQ(rig.probe->presses.size(), 1u);
    // Seen shown before frame 20 runs, then 5 frames of settling.
    EXPECT_EQ(rig.probe->presses[0].frame, 20 + 5);
    EXPECT_NEAR(rig.probe->presses[0].at.x, c.at.x, 0.01);
    EXPECT_NEAR(rig.probe->presses[0].at.y, c.at.y, 0.01);
    EXPECT_EQ(rig.probe->ends, (std::vector<std::int64_t>{27}));
    EXPECT_TRUE(script.StepsDone());
    EXPECT_FALSE(script.Failed());
  }
}

// "until gone" taps again every n frames while the object stays shown; a
// scene wait holds the steps after it until the scene is current.
TEST(InputScriptSteps, UntilGoneTapsUntilItHidesAndSceneWaitsHold) {
  Rig rig;
  std::filesystem::create_directories(rig.world.dirs.path() / "res" / "scenes");
  std::ofstream(rig.world.dirs.path() / "res" / "scenes" / "Scene_Next.json")
      << R"({"objects": [)" << Rig::CanvasJson("UI", Rig::Button("Next", 0, 0, 100, 100)) << "]}";
  SceneObject* ui = rig.Canvas("UI", Rig::Button("Next", 0, 0, 100, 100));
  int clicks = 0;
  ui->Find("Next")->GetComponent<engine::Button>()->on_click.AddListener([&] {
    if (++clicks == 3) ui->Find("Next")->SetActive(false);
  });
  InputScript script = rig.Parse(R"({"steps": [{"tap": "UI/Next", "settle": 0, "until_gone": 10},
      {"scene": "Scene_Next"}, {"tap": "UI/Next", "settle": 0}]})");
  rig.Run(script, 60);
  EXPECT_EQ(clicks, 3);
  ASSERT_EQ(rig.probe->presses.size(), 3u);
  EXPECT_EQ(rig.probe->presses[1].frame - rig.probe->presses[0].frame, 12)
      << "lifted 2 frames after, then 10";
  EXPECT_FALSE(script.StepsDone()) << "waiting for the scene";
  rig.world->LoadSceneAsync("Scene_Next");
  rig.Run(script, 10);
  EXPECT_EQ(rig.probe->presses.size(), 4u) << "the new scene's button";
  EXPECT_TRUE(script.StepsDone());
  EXPECT_FALSE(script.Failed());
}

// A played frame script keeps its frames relative to the step's start and
// reseeds the World's Random as it starts; an included file's steps run in place.
TEST(InputScriptSteps, PlayKeepsRelativeFramesAndReseedsAndIncludeRunsInPlace) {
  Rig rig;
  TempDir dir;
  std::ofstream(dir.path() / "swipe.json") << R"({"frames": [
      {"frame": 1, "touches": [{"id": 3, "phase": "began", "x": 10, "y": 20}]},
      {"frame": 4, "touches": [{"id": 3, "phase": "ended"}]}]})";
  std::ofstream(dir.path() / "inner.json") << R"({"steps": [{"play": "swipe.json", "seed": 7}]})";
  std::ofstream(dir.path() / "walk.json") << R"({"steps": [
      {"tap": "UI/Go", "settle": 0}, {"include": "inner.json"}, {"first_frame": 3, "frames": [
      {"frame": 4, "touches": [{"id": 5, "phase": "began", "x": 1, "y": 1}]}]}]})";
  std::string error;
  auto script = InputScript::Load(dir.path() / "walk.json", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->steps().size(), 3u);
  EXPECT_EQ(script->steps()[1].where, "inner.json, step 0");
  rig.Run(*script, 40, [&](std::int64_t frame) {
    if (frame == 15) rig.Canvas("UI", Rig::Button("Go", 0, 0, 50, 50));
  });
  // The tap: seen before frame 15, pressed on it, lifted on 17. The play
  // step starts on frame 17: the file's frame 1 is 17 and its frame 4 is 20.
  ASSERT_EQ(rig.probe->presses.size(), 3u);
  EXPECT_EQ(rig.probe->presses[0].frame, 15);
  EXPECT_EQ(rig.probe->presses[1].frame, 17);
  EXPECT_EQ(rig.probe->presses[1].at.x, 10);
  // The inline touch is left down by its frames: it is lifted with its last
  // frame (21) and, as a touch that began there, ends on the next.
  EXPECT_EQ(rig.probe->ends, (std::vector<std::int64_t>{17, 20, 22}));
  // The inline frames start on frame 20, with the file's last, playing their
  // frame 3 there: their frame 4 is 21.
  EXPECT_EQ(rig.probe->presses[2].frame, 21);
  EXPECT_TRUE(script->StepsDone());
  // Frame 17 drew first from the reseeded source.
  engine::Random seeded(7);
  EXPECT_EQ(rig.probe->draws[16], seeded.Range(0, 1'000'000));
}

// A step waiting past its limit logs the step and its path, the later steps
// do not run, and the script has failed; malformed steps refuse the file.
TEST(InputScriptSteps, AStepPastItsLimitFailsAndBadStepsAreRefused) {
  Rig rig;
  TestWorld& world = rig.world;
  InputScript script = rig.Parse(R"({"steps": [{"tap": "Title/UI/Missing", "limit": 20}, {"scene": "X"}]})");
  rig.Run(script, 30);
  EXPECT_TRUE(script.Failed());
  EXPECT_TRUE(
      world.log.Contains(engine::LogLevel::Error,
                         "script, step 0 ('Title/UI/Missing'): the object was not shown within 20 frames"));
  EXPECT_EQ(world.log.Errors(), 1);

  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"steps": [{"wait": 3}]})", "step 0: expected one of 'tap'"},
      {R"({"steps": [{"tap": ""}]})", "step 0: 'tap' must be a non-empty string"},
      {R"({"steps": [{"tap": "A", "settle": -1}]})", "step 0: 'settle': -1 is out of range"},
      {R"({"steps": [{"tap": "A", "at": [0.5, 2]}]})", "step 0: 'at'[1]: 2 is out of range"},
      {R"({"steps": [{"scene": "S"}, {"tap": "A", "until_gone": 0}]})", "step 1: 'until_gone': 0"},
      {R"({"steps": [{"frames": [{"frame": 0, "touches": []}]}]})", "step 0: frame entry 0: 'frame'"},
      {R"({"steps": [{"play": "no_such_file.json"}]})", "step 0: no_such_file.json: cannot read"},
      {R"({"steps": 3})", "'steps' must be a list"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  TempDir dir;
  std::ofstream(dir.path() / "loop.json") << R"({"steps": [{"include": "loop.json"}]})";
  std::string error;
  EXPECT_FALSE(InputScript::Load(dir.path() / "loop.json", error));
  EXPECT_NE(error.find("includes nest deeper than"), std::string::npos) << error;
}

}  // namespace
