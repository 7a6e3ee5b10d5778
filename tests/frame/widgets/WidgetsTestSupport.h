#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/data/GlobalData.h"
#include "tests/support/TestWorld.h"

namespace frame_test {

using engine::Input;
using engine::SceneObject;
using engine::Vec2;
using testing_support::GameWorld;

// Widgets on a 640x960 canvas over a 640x960 screen: canvas units are pixels, centred.
class WidgetsTest : public ::testing::Test {
 protected:
  // Builds an object from its JSON text; a test fails on any logged error.
  SceneObject* Make(const std::string& json);
  SceneObject* Canvas(const std::string& children) {
    return Make(R"({"name":"Canvas","components":[{"type":"Canvas"},{"type":"CanvasScaler"}],"children":[)" +
                children + "]}");
  }
  static std::string ButtonJson(const std::string& name, Vec2 pos, const std::string& components,
                                const std::string& children = "") {
    return R"({"name":")" + name + R"(","components":[{"type":"RectTransform","anchored_position":[)" +
           std::to_string(pos.x) + "," + std::to_string(pos.y) +
           R"(],"size_delta":[200,80]},{"type":"Image"})" + components + "]" +
           (children.empty() ? "" : R"(,"children":[)" + children + "]") + "}";
  }
  Input& input() { return Input::Of(*world); }
  void Press(Vec2 canvas) { input().Press(0, {canvas.x + 320, canvas.y + 480}); }
  void Tap(Vec2 canvas) {
    Press(canvas);
    input().Release(0);
    world->RunFrames(2);
  }
  game::GlobalData& global() { return world->State<game::GlobalData>(); }
  GameWorld world;
};

}  // namespace frame_test
