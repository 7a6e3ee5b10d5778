/*
 * Builds small canvases from JSON templates, feeds them touches and checks what the widgets do. A
 * touch goes through the world's input, and running frames lets the UI raycast it to a widget and
 * raise that widget's events, so nearly every test runs frames between a touch and its check.
 * Positions are in canvas units from the centre and are turned into screen pixels by the fixture.
 * The arithmetic holds for the starting 640x960 screen, where one unit is one pixel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TabGroup.h"
#include "engine/ui/TweenAnimation.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

using engine::Button;
using engine::Input;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using testing_support::TestWorld;

namespace {

// A 640x960 screen on the 640x960 reference: canvas units are pixels, centred.
class UiTest : public ::testing::Test {
 protected:
  // The templates name engine components as text, so the types have to be known before anything is
  // instantiated.
  void SetUp() override { engine::RegisterEngineTypes(world->types()); }
  SceneObject* Make(const std::string& json) {
    SceneObject* o = world->Instantiate(nlohmann::json::parse(json), "ui test");
    // A misspelt type or path in a test's own JSON shows up here. A test that expects errors from
    // its template has to instantiate it directly.
    EXPECT_EQ(world.log.Errors(), 0);
    return o;
  }
  // The children are one string of JSON objects with commas between them. The name matters to
  // calls that use a scene path such as "/Canvas/B".
  SceneObject* Canvas(const std::string& children, int sort_order = 0, const std::string& name = "Canvas") {
    return Make(R"({"name":")" + name + R"(","components":[{"type":"Canvas","sort_order":)" +
                std::to_string(sort_order) + R"(},{"type":"CanvasScaler"}],"children":[)" + children + "]}");
  }
  // Moves the origin from the centre of the canvas to the corner of the screen: canvas (0, 0) is
  // pixel (320, 480). It does not follow a change of screen size.
  static Vec2 Screen(Vec2 canvas) { return {canvas.x + 320, canvas.y + 480}; }
  Input& input() { return Input::Of(*world); }
  // Press and release both happen before a frame runs, so a tap shorter than a frame still has to
  // give its whole run of events.
  void Tap(Vec2 canvas) {
    input().Press(0, Screen(canvas));
    input().Release(0);
    world->RunFrames(2);
  }
  // Records the events of a button as letters: d(own) u(p) c(lick) e(nter) x(exit).
  static void Record(Button* b, std::string& log) {
    // All five listeners append to the caller's one string, so it shows the order across kinds of
    // event, and clearing it starts a new record.
    b->on_pointer_down.AddListener([&log] { log += 'd'; });
    b->on_pointer_up.AddListener([&log] { log += 'u'; });
    b->on_click.AddListener([&log] { log += 'c'; });
    b->on_pointer_enter.AddListener([&log] { log += 'e'; });
    b->on_pointer_exit.AddListener([&log] { log += 'x'; });
  }
  TestWorld world;
};

// The extra text goes straight after the component list, so it has to start with its own comma, as
// in ,"children":[...].
std::string ButtonJson(const std::string& name, Vec2 pos, Vec2 size, const std::string& extra = "") {
  return R"({"name":")" + name + R"(","components":[{"type":"RectTransform","anchored_position":[)" +
         std::to_string(pos.x) + "," + std::to_string(pos.y) + R"(],"size_delta":[)" +
         std::to_string(size.x) + "," + std::to_string(size.y) + R"(]},{"type":"Image"},{"type":"Button"}])" +
         extra + "}";
}

TEST(CanvasScaler, FitsTheReferenceByWidthHeightOrBlend) {
  using engine::CanvasScaler;
  EXPECT_FLOAT_EQ(CanvasScaler::ScaleFactorFor({1125, 2436}, {640, 960}, 0), 1125.0f / 640.0f);
  EXPECT_FLOAT_EQ(CanvasScaler::ScaleFactorFor({1125, 2436}, {640, 960}, 1), 2436.0f / 960.0f);
  // The blend is a geometric mean: the factors 1.758 and 2.5375 give about 2.112, where a plain
  // average would give 2.148.
  EXPECT_NEAR(CanvasScaler::ScaleFactorFor({1125, 2436}, {640, 960}, 0.5f),
              std::sqrt(1125.0f / 640.0f * 2436.0f / 960.0f), 1e-5f);
  EXPECT_FLOAT_EQ(CanvasScaler::ScaleFactorFor({0, 2436}, {640, 960}, 0), 1.0f)
      << "a degenerate screen keeps 1";
}

TEST_F(UiTest, AnchorsPlaceAndStretchWidgetsAndFollowTheScreen) {
  SceneObject* canvas = Canvas(R"({"name":"Fill","components":[{"type":"RectTransform","anchor_min":[0,0],
      "anchor_max":[1,1],"size_delta":[-40,-40]}]},
     {"name":"Corner","components":[{"type":"RectTransform","anchor_min":[0,1],"anchor_max":[0,1],"pivot":[0,1],
      "anchored_position":[10,-10],"size_delta":[100,50]}]})");
  auto* fill = canvas->Find("Fill")->GetComponent<RectTransform>();
  auto* corner = canvas->Find("Corner")->GetComponent<RectTransform>();
  // Stretched over the whole parent, the size is the parent's plus size_delta: 640 - 40 and 960 -
  // 40.
  EXPECT_EQ(fill->Size(), (Vec2{600, 920}));
  // The corner's anchor is the canvas's top left, (-320, 480), and its offset (10, -10) is added.
  // The pivot is the widget's own top left, so that is the point placed.
  EXPECT_EQ(corner->object().LocalPosition().x, -310);
  EXPECT_EQ(corner->object().LocalPosition().y, 470);
  auto& ui = engine::UiSystem::Of(*world);
  // Screen y runs upward: the top edge is at 470 + 480 = 950, and a height of 50 puts the bottom
  // at 900.
  EXPECT_EQ(*ui.ScreenRect(*corner), (engine::Rect{10, 900, 100, 50}));
  // The scale comes from the width, 1280 / 640 = 2, so the canvas grows only in height, to 1280
  // units. Its top is then at 640 and the corner at 630.
  input().SetScreenSize(1280, 2560);  // twice the pixels, 640x1280 canvas units
  world->RunFrames(1);
  EXPECT_EQ(fill->Size(), (Vec2{600, 1240}));
  EXPECT_EQ(corner->object().LocalPosition().y, 630) << "kept 10 units below the top";
  EXPECT_EQ(*ui.ScreenRect(*corner), (engine::Rect{20, 2540 - 100, 200, 100}));
}

TEST_F(UiTest, RaycastFindsTheTopmostGraphic) {
  SceneObject* low =
      Canvas(ButtonJson("Back", {0, 0}, {300, 300}) + "," + ButtonJson("Front", {50, 0}, {100, 100}) + "," +
             R"({"name":"Ghost","components":[{"type":"RectTransform","size_delta":[600,600]},
                              {"type":"Image","raycast_target":false}]},
                            {"name":"Group","components":[{"type":"CanvasGroup","blocks_raycasts":false}],
                             "children":[)" +
             ButtonJson("Hidden", {0, 0}, {600, 600}) + "]}");
  auto& ui = engine::UiSystem::Of(*world);
  // Ghost and Hidden come later still and cover this point too, so they must be passed over for
  // Front to win.
  EXPECT_EQ(&ui.Raycast(Screen({50, 0}))->object(), low->Find("Front")) << "later sibling on top";
  // Front starts at x = 0, so only Back is left here among the graphics that can be hit.
  EXPECT_EQ(&ui.Raycast(Screen({-100, 0}))->object(), low->Find("Back"));
  // Outside Back, which ends at 150, but inside both 600 wide graphics that must not be hit.
  EXPECT_EQ(ui.Raycast(Screen({250, 250})), nullptr) << "neither a non-target nor a blocked group is hit";
  SceneObject* high = Canvas(ButtonJson("Over", {-100, 0}, {50, 50}), 10, "Top");
  EXPECT_EQ(&ui.Raycast(Screen({-100, 0}))->object(), high->Find("Over")) << "higher sort order on top";
  low->Find("Back")->SetLocalScale({0, 0, 1});
  // This point lies inside Back at full size and outside Front and Over, so only Back could have
  // answered.
  EXPECT_EQ(ui.Raycast(Screen({-50, 100})), nullptr) << "scaled flat";
}

TEST_F(UiTest, ButtonTapRunsDownUpAndClickAndLeavingCancelsTheClick) {
  SceneObject* canvas = Canvas(ButtonJson("B", {0, 0}, {200, 100}));
  auto* b = canvas->Find("B")->GetComponent<Button>();
  std::string log;
  Record(b, log);
  Tap({10, 10});
  EXPECT_EQ(log, "educx") << "enter, down, up, click, exit";
  log.clear();
  input().Press(0, Screen({0, 0}));
  world->RunFrames(1);
  EXPECT_TRUE(b->IsPressed());
  // The button ends at x = 100, so the touch slides off it while held. The later release still
  // reaches the button as an up, but a click needs the pointer to be over it.
  input().Move(0, Screen({300, 0}));
  world->RunFrames(1);
  EXPECT_FALSE(b->IsPressed());
  input().Release(0);
  world->RunFrames(1);
  EXPECT_EQ(log, "edxu") << "left the button: no click";
  log.clear();
  // A button that is not interactable raises none of the five events and shows its disabled colour
  // through the tint.
  b->SetInteractable(false);
  Tap({0, 0});
  EXPECT_EQ(log, "");
  EXPECT_FLOAT_EQ(b->target_graphic->tint.a, b->disabled_color.a);
}

// Paths in a toggle start from its own object, so "../Group" is a sibling and "Check" a child. The
// check mark's active state has to follow is_on.
TEST_F(UiTest, ToggleFlipsAndAGroupKeepsOneOn) {
  SceneObject* canvas = Canvas(R"({"name":"Group","components":[{"type":"ToggleGroup"}]},
    {"name":"T1","components":[{"type":"RectTransform","anchored_position":[-100,0]},{"type":"Image"},
      {"type":"Toggle","is_on":true,"group":"../Group","graphic":"Check"}],"children":[{"name":"Check"}]},
    {"name":"T2","components":[{"type":"RectTransform","anchored_position":[100,0]},{"type":"Image"},
      {"type":"Toggle","group":"../Group","graphic":"Check"}],"children":[{"name":"Check"}]})");
  auto* t1 = canvas->Find("T1")->GetComponent<engine::Toggle>();
  auto* t2 = canvas->Find("T2")->GetComponent<engine::Toggle>();
  std::vector<bool> seen;
  t2->AddValueListener([&](bool on) { seen.push_back(on); });
  // Hidden straight after instantiation, before a frame has run.
  EXPECT_FALSE(canvas->Find("T2/Check")->activeSelf());
  // Turning T2 on makes the group turn T1 off, though T1 was never touched.
  Tap({100, 0});
  EXPECT_TRUE(t2->is_on);
  EXPECT_FALSE(t1->is_on);
  EXPECT_TRUE(canvas->Find("T2/Check")->activeSelf());
  EXPECT_FALSE(canvas->Find("T1/Check")->activeSelf());
  // On its own a toggle would flip off here. The group refuses, and since the value does not
  // change, the listener is not called a second time.
  Tap({100, 0});
  EXPECT_TRUE(t2->is_on) << "the only one on stays on";
  EXPECT_EQ(seen, (std::vector<bool>{true}));
}

TEST_F(UiTest, SliderFollowsThePointerAndItsFill) {
  SceneObject* canvas = Canvas(R"({"name":"S","components":[{"type":"RectTransform","size_delta":[400,40]},
      {"type":"Image"},{"type":"Slider","min_value":0,"max_value":10,"whole_numbers":true,"fill_rect":"Fill"}],
      "children":[{"name":"Fill","components":[{"type":"RectTransform","anchor_min":[0,0],"anchor_max":[1,1],"size_delta":[0,0]}]}]})");
  auto* s = canvas->Find("S")->GetComponent<engine::Slider>();
  world->RunFrames(1);
  // The slider spans x from -200 to 200, so -100 is a quarter of the way: 2.5 on a scale of 0 to
  // 10, taken to the whole number 3.
  input().Press(0, Screen({-100, 0}));  // a quarter along
  world->RunFrames(1);
  EXPECT_FLOAT_EQ(s->value, 3) << "2.5 rounded";
  input().Move(0, Screen({200, 0}));
  world->RunFrames(1);
  // Far outside the widget: the slider keeps the touch that began on it, and the value stops at
  // its maximum.
  input().Move(0, Screen({500, 0}));
  world->RunFrames(1);
  input().Release(0);
  world->RunFrames(1);
  EXPECT_FLOAT_EQ(s->value, 10) << "clamped at the end";
  // The fill shows the value as its right anchor, a fraction of the range, so the maximum gives 1.
  EXPECT_EQ(canvas->Find("S/Fill")->GetComponent<RectTransform>()->anchor_max.x, 1.0f);
}

TEST_F(UiTest, DropdownOpensItsListAndTakesThePickedOption) {
  SceneObject* canvas =
      Canvas(R"({"name":"D","components":[{"type":"RectTransform","anchored_position":[0,200],
      "size_delta":[300,40]},{"type":"Image"},{"type":"Dropdown","options":["Low","Mid","High"],"caption_text":"Caption",
      "item_height":40}],"children":[{"name":"Caption","components":[{"type":"Text","raycast_target":false}]}]})");
  auto* d = canvas->Find("D")->GetComponent<engine::Dropdown>();
  world->RunFrames(1);
  // No value is given in the template, so the first option is the one shown.
  EXPECT_EQ(canvas->Find("D/Caption")->GetComponent<engine::Text>()->text, "Low");
  Tap({0, 200});
  ASSERT_TRUE(d->IsExpanded());
  ASSERT_EQ(d->list()->children().size(), 3u);
  // The list hangs below the dropdown: item i spans 40 units from 180 - 40 i down.
  Tap({0, 180 - 40 * 2 - 20});
  EXPECT_EQ(d->value, 2);
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(canvas->Find("D/Caption")->GetComponent<engine::Text>()->text, "High");
}

// Only as many item objects exist as the view can show; scrolling rebinds them to other rows. The
// names written by the binder tell which row an object stands for.
TEST_F(UiTest, RecyclingListReusesAFewItemsWhileScrolling) {
  SceneObject* canvas =
      Canvas(R"({"name":"List","components":[{"type":"RectTransform","size_delta":[300,300]},
      {"type":"Image"},{"type":"ScrollView","content":"Content"},{"type":"RecyclingList","item_height":100}],
      "children":[{"name":"Content","components":[{"type":"RectTransform","anchor_min":[0,1],"anchor_max":[1,1],
      "pivot":[0.5,1],"size_delta":[0,0]}]}]})");
  auto* list = canvas->Find("List")->GetComponent<engine::RecyclingList>();
  auto* scroll = canvas->Find("List")->GetComponent<engine::ScrollView>();
  std::vector<int> bound(4, -1);
  // Called when the list needs another object. The item has to be created under the given parent.
  list->SetFactory([this](SceneObject& parent) {
    SceneObject* item = world->CreateObject("Item", &parent);
    item->AddComponent<RectTransform>();
    return item;
  });
  list->SetBinder([&](SceneObject& item, int index) { item.SetName("Item " + std::to_string(index)); });
  world->RunFrames(1);
  list->SetItemCount(50);
  // The view is 300 units high and a row 100, and the pool is filled by setting the count, without
  // waiting for a frame.
  EXPECT_EQ(list->PoolSize(), 4) << "three fit, one more for the partly shown";
  ASSERT_NE(list->ItemAt(0), nullptr);
  EXPECT_EQ(list->ItemAt(0)->name(), "Item 0");
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f) << "at the top";
  // The drag starts once the touch has moved 10 pixels; from there the
  // content follows it up by 200 units, so rows 2 to 5 show.
  input().Press(0, Screen({0, -100}));
  world->RunFrames(1);
  input().Move(0, Screen({0, -50}));
  world->RunFrames(1);
  input().Move(0, Screen({0, 150}));
  world->RunFrames(1);
  input().Release(0);
  world->RunFrames(1);
  // Row 0 has scrolled out, so no object stands for it. The pool has not grown, so rows 4 and 5
  // are shown by objects that held earlier rows.
  EXPECT_EQ(list->ItemAt(0), nullptr);
  ASSERT_NE(list->ItemAt(5), nullptr);
  EXPECT_EQ(list->ItemAt(5)->name(), "Item 5");
  EXPECT_EQ(list->PoolSize(), 4);
  // Position 1 is the top and 0 the bottom. The last row is bound at once, without a frame.
  scroll->SetVerticalNormalizedPosition(0);
  ASSERT_NE(list->ItemAt(49), nullptr);
  scroll->ScrollBy({0, 10000});
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.0f) << "held at the bottom";
}

TEST_F(UiTest, TabGroupShowsThePageOfTheTappedTab) {
  SceneObject* canvas =
      Canvas(ButtonJson("Tab0", {-100, 300}, {100, 60}) + "," + ButtonJson("Tab1", {100, 300}, {100, 60}) +
             R"(,{"name":"Page0"},{"name":"Page1"},
      {"name":"Tabs","components":[{"type":"TabGroup","tabs":["../Tab0","../Tab1"],"pages":["../Page0","../Page1"]}]})");
  // Tabs and pages are paired by their place in the two lists, and the first pair is selected from
  // the start.
  auto* tabs = canvas->Find("Tabs")->GetComponent<engine::TabGroup>();
  world->RunFrames(1);
  EXPECT_TRUE(canvas->Find("Page0")->activeSelf());
  EXPECT_FALSE(canvas->Find("Page1")->activeSelf());
  Tap({100, 300});
  EXPECT_EQ(tabs->Selected(), 1);
  EXPECT_TRUE(canvas->Find("Page1")->activeSelf());
  EXPECT_FALSE(canvas->Find("Page0")->activeSelf());
  tabs->Select(2);
  EXPECT_EQ(tabs->Selected(), 1) << "outside the tabs: ignored";
}

// With is_from set, end_value is where the animation begins: the scale runs from 0.5 to the
// panel's own 1. At 0.25 s that takes 15 frames.
TEST_F(UiTest, TweenAnimationOpensFromItsValueAndClosesBackwardsWithItsEvents) {
  SceneObject* canvas =
      Canvas(R"({"name":"Panel","components":[{"type":"RectTransform"},{"type":"TweenAnimation",
      "kind":1,"is_from":true,"end_value":[0.5,0.5,1],"duration":0.25,"ease":0,
      "on_complete":{"calls":[{"target":"Opened","method":"SetActive","arg":"true"}]},
      "on_rewind":{"calls":[{"target":"Opened","method":"SetActive","arg":"false"}]}}],
      "children":[{"name":"Opened","active":false}]})");
  SceneObject* panel = canvas->Find("Panel");
  // No call to Play is made: the animation starts by itself, and its first frame already moves the
  // scale off 0.5.
  world->RunFrames(1);
  EXPECT_GT(panel->LocalScale().x, 0.5f);
  EXPECT_LT(panel->LocalScale().x, 1.0f);
  world->RunFrames(14);
  EXPECT_FLOAT_EQ(panel->LocalScale().x, 1.0f);
  // The event's target is looked up from the panel, and on_complete switches on the child that the
  // template left inactive.
  EXPECT_TRUE(panel->Find("Opened")->activeSelf());
  // Runs the same 15 frames the other way, and on_rewind hides the child again at the start.
  panel->GetComponent<engine::TweenAnimation>()->PlayBackwardsFromEnd();
  world->RunFrames(15);
  EXPECT_FLOAT_EQ(panel->LocalScale().x, 0.5f);
  EXPECT_FALSE(panel->Find("Opened")->activeSelf());
  world->Destroy(panel);
  world->RunFrames(1);
  EXPECT_EQ(engine::TweenSystem::Of(*world).ActiveCount(), 0) << "dies with its component";
}

// A kind no animation has (a designer value out of range) plays nothing and
// is logged; every operation on it stays harmless.
TEST_F(UiTest, TweenAnimationOfAnUnknownKindIsLoggedAndPlaysNothing) {
  // Instantiated directly, because the fixture's helper would fail the test on a logged error.
  SceneObject* o = world->Instantiate(
      nlohmann::json::parse(R"({"name":"P","components":[{"type":"TweenAnimation","kind":6}]})"), "ui test");
  world->RunFrames(1);
  auto* a = o->GetComponent<engine::TweenAnimation>();
  a->Play();
  a->PlayBackwardsFromEnd();
  a->Complete();
  world->RunFrames(2);
  EXPECT_EQ(engine::TweenSystem::Of(*world).ActiveCount(), 0);
  // How often the bad kind is reported over these calls is left open; at least once is required.
  EXPECT_GE(world.log.Errors(), 1);
}

// A call that fails is logged and does not stop the ones after it: the third is still reported
// after the second found no object.
TEST_F(UiTest, DesignerEventCallsReportWhatTheyCannotFind) {
  SceneObject* canvas = Canvas(ButtonJson("B", {0, 0}, {100, 100}, R"(,"children":[{"name":"Mark"}])"));
  auto* b = canvas->Find("B")->GetComponent<Button>();
  // Set on the live button instead of in the template, so the bad calls come to light when the
  // click runs them and not at instantiation.
  b->on_click.calls = {
      {"Mark", "SetActive", "false"}, {"Nowhere", "SetActive", "true"}, {"/Canvas/B", "Fly", ""}};
  b->Click();
  EXPECT_FALSE(canvas->Find("B/Mark")->activeSelf());
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "no object at 'Nowhere'"));
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "no action 'Fly' on 'Canvas/B'"));
}

}  // namespace
