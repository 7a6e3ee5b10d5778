#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSetup.h"
#include "game/data/GlobalData.h"
#include "tests/frame/widgets/WidgetsTestSupport.h"
#include "tests/support/TestWorld.h"

using engine::Input;
using engine::SceneObject;
using engine::Vec2;
using frame_test::WidgetsTest;
using testing_support::TestWorld;

namespace {

// ---- Screen fitting ---------------------------------------------------------------

struct ScreenCase {
  int width, height;
  bool switches;  // the canvas goes to 640x960 matched by height
  float scale;    // corrected objects' scale
};

TEST_F(WidgetsTest, WideScreensSwitchTheCanvasAndScaleCorrectedObjects) {
  const ScreenCase cases[] = {
      {1080, 1920, false, 1.0f},       // 9:16
      {640, 960, false, 1.0f},         // 2:3 exactly
      {1536, 2048, true, 0.8888889f},  // 3:4
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    input().SetScreenSize(c.width, c.height);
    SceneObject* canvas = Make(R"({"name":"Screen","components":[{"type":"Canvas"},{"type":"CanvasScaler",
        "reference_resolution":[750,1334]},{"type":"CanvasScalerManager"}],
        "children":[{"name":"Art","components":[{"type":"ObjectScaleCorrector"}]}]})");
    world->RunFrames(1);
    auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
    EXPECT_EQ(scaler->reference_resolution, (c.switches ? Vec2{640, 960} : Vec2{750, 1334}));
    EXPECT_EQ(scaler->match_width_or_height, c.switches ? 1.0f : 0.0f);
    EXPECT_NEAR(canvas->Find("Art")->LocalScale().x, c.scale, 1e-6f);
    EXPECT_EQ(canvas->Find("Art")->LocalScale().x, canvas->Find("Art")->LocalScale().z);
    world->DestroyNow(canvas);
  }
}

TEST_F(WidgetsTest, TallScreenWithANotchKeepsThePanelInsideTheSafeArea) {
  input().SetScreenSize(1125, 2436);
  input().SetSafeArea({0, 102, 1125, 2202});
  SceneObject* canvas = Make(R"({"name":"Screen","components":[{"type":"Canvas"},{"type":"CanvasScaler"},
      {"type":"CanvasScalerManager"}],"children":[
      {"name":"Safe","components":[{"type":"RectTransform","anchor_min":[0,0],"anchor_max":[1,1],"size_delta":[0,0]},
        {"type":"SafeAreaCorrector"}],"children":[{"name":"Top","components":[{"type":"RectTransform",
        "anchor_min":[0.5,1],"anchor_max":[0.5,1],"pivot":[0.5,1],"size_delta":[640,80]}]}]},
      {"name":"Inner","components":[{"type":"RectTransform","anchor_min":[0.1,0.2],"anchor_max":[0.9,0.8]},
        {"type":"SafeAreaCorrector"}]},
      {"name":"Notch","components":[{"type":"IPhoneXNotch"}]}]})");
  world->RunFrames(1);
  auto* canvas_c = canvas->GetComponent<engine::Canvas>();
  EXPECT_FLOAT_EQ(canvas_c->ScaleFactor(), 1125.0f / 640.0f) << "a tall screen keeps the width match";
  EXPECT_NEAR(canvas_c->Size().y, 2436.0f * 640.0f / 1125.0f, 1e-3f);
  auto* safe = canvas->Find("Safe")->GetComponent<engine::RectTransform>();
  EXPECT_NEAR(safe->anchor_min.y, 102.0f / 2436.0f, 1e-6f);
  EXPECT_NEAR(safe->anchor_max.y, 2304.0f / 2436.0f, 1e-6f);
  EXPECT_EQ(safe->anchor_min.x, 0.0f);
  EXPECT_EQ(safe->anchor_max.x, 1.0f);
  auto& ui = engine::UiSystem::Of(*world);
  const engine::Rect on_screen = *ui.ScreenRect(*safe);
  EXPECT_NEAR(on_screen.y, 102, 0.01f);
  EXPECT_NEAR(on_screen.height, 2202, 0.01f);
  EXPECT_NEAR(on_screen.width, 1125, 0.01f);
  const engine::Rect top = *ui.ScreenRect(*canvas->Find("Safe/Top")->GetComponent<engine::RectTransform>());
  EXPECT_NEAR(top.yMax(), 2304, 0.01f) << "the header sits under the notch";
  auto* inner = canvas->Find("Inner")->GetComponent<engine::RectTransform>();
  EXPECT_EQ(inner->anchor_min, (Vec2{0.1f, 0.2f})) << "anchors inside the safe area stay";
  EXPECT_EQ(inner->anchor_max, (Vec2{0.9f, 0.8f}));
  EXPECT_FALSE(canvas->Find("Notch")->activeSelf());
}

TEST_F(WidgetsTest, SafeAreaOfTheWholeScreenChangesNoAnchor) {
  input().SetScreenSize(1125, 2436);
  SceneObject* canvas =
      Make(R"({"name":"Screen","components":[{"type":"Canvas"},{"type":"CanvasScaler"}],"children":[
      {"name":"Safe","components":[{"type":"RectTransform","anchor_min":[0,0],"anchor_max":[1,1],"size_delta":[0,0]},
        {"type":"SafeAreaCorrector"}]}]})");
  auto* safe = canvas->Find("Safe")->GetComponent<engine::RectTransform>();
  EXPECT_EQ(safe->anchor_min, (Vec2{0, 0}));
  EXPECT_EQ(safe->anchor_max, (Vec2{1, 1}));
}

TEST_F(WidgetsTest, OfflineAndTutorialRulesHideOnlyWhenTheyStart) {
  global().IsOffline = true;
  SceneObject* shop = Make(
      R"({"name":"Shop","components":[{"type":"DisaableOnOffline","target":"Buy"}],"children":[{"name":"Buy"}]})");
  global().SaveData.userData.tutorialState = game::TutorialState::TowerGet;
  SceneObject* menu = Make(R"({"name":"Menu","components":[{"type":"DisactiveOnTutorial"}]})");
  world->RunFrames(1);
  EXPECT_FALSE(shop->Find("Buy")->activeSelf());
  EXPECT_FALSE(menu->activeSelf());

  global().IsOffline = false;
  global().SaveData.userData.tutorialState = game::TutorialState::Finished;
  SceneObject* shop2 = Make(
      R"({"name":"Shop2","components":[{"type":"DisaableOnOffline","target":"Buy"}],"children":[{"name":"Buy"}]})");
  SceneObject* menu2 = Make(R"({"name":"Menu2","components":[{"type":"DisactiveOnTutorial"}]})");
  world->RunFrames(1);
  global().IsOffline = true;
  world->RunFrames(2);
  EXPECT_TRUE(shop2->Find("Buy")->activeSelf()) << "going offline later changes nothing";
  EXPECT_TRUE(menu2->activeSelf());
}

// ---- A headless run driven by an input script ----------------------------------------

TEST(HeadlessRun, InputScriptTapsTheButtonOfATestScene) {
  TestWorld world(std::filesystem::path(TEST_FIXTURE_DIR) / "ui");
  ASSERT_TRUE(game::SetupGameWorld(*world, {}));
  std::string error;
  auto script =
      engine::InputScript::Load(std::filesystem::path(TEST_FIXTURE_DIR) / "ui" / "tap_start.json", error);
  ASSERT_TRUE(script) << error;
  auto& input = Input::Of(*world);
  script->ApplyScreen(input);
  world->LoadSceneAsync("Scene_Initialize");
  // What the game executable does with --input: feed each frame's touches, then run it.
  for (int i = 0; i < 30; ++i) {
    script->Feed(input, world->time().frame_count + 1);
    world->Frame(1.0 / 60.0);
  }
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "OnClick:StartButton"));
  ASSERT_NE(world->Find("Canvas/Started"), nullptr);
  EXPECT_TRUE(world->Find("Canvas/Started")->activeSelf());
  EXPECT_EQ(world.log.Errors(), 0);
}

}  // namespace
