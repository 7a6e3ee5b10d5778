#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "game/data/GlobalData.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/widgets/AutoDestroy.h"
#include "game/frame/widgets/CommonHeader.h"
#include "game/frame/widgets/HoldableButton.h"
#include "game/frame/widgets/LongPushButton.h"
#include "game/frame/widgets/OutGameButton.h"
#include "game/frame/widgets/SyncButtonPressedColorBehaviour.h"
#include "game/frame/widgets/TabButton.h"
#include "game/frame/widgets/UserIDText.h"
#include "tests/frame/widgets/WidgetsTestSupport.h"

using engine::Input;
using engine::SceneObject;
using engine::Vec2;
using frame_test::WidgetsTest;

namespace {

TEST_F(WidgetsTest, OutGameButtonRunsItsHandlersOnceInsideTheLock) {
  SceneObject* canvas = Canvas(ButtonJson("Start", {0, 0}, R"(,{"type":"Button"},{"type":"OutGameButton"})"));
  SceneObject* button = canvas->Find("Start");
  int clicks = 0;
  button->GetComponent<engine::Button>()->on_click.AddListener([&] { ++clicks; });
  world->RunFrames(1);  // takes the handlers over
  auto* out = button->GetComponent<game::OutGameButton>();
  EXPECT_EQ(out->on_click_event.ListenerCount(), 1u);
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "OnClick:Start"));
  EXPECT_TRUE(out->IsPushed());
  EXPECT_FALSE(button->GetComponent<engine::Image>()->raycast_target);
  world->RunFrames(5);
  EXPECT_GT(button->LocalScale().x, 1.0f) << "the press bounce grows";
  Tap({0, 0});  // about 0.1 s after the first
  EXPECT_EQ(clicks, 1);
  out->OnClick();
  EXPECT_EQ(clicks, 1) << "even a click from code waits for the lock";
  world->RunFrames(30);
  EXPECT_FALSE(out->IsPushed());
  EXPECT_FLOAT_EQ(button->LocalScale().x, 1.0f);
  Tap({0, 0});
  EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetsTest, OutGameButtonWithoutLockKeepsTakingTouchesAndPlaysItsSound) {
  global().SaveData.configData.volumeSE = 0.5f;
  SceneObject* canvas = Canvas(ButtonJson(
      "Free", {0, 0},
      R"(,{"type":"Button"},{"type":"OutGameButton","next_pushable_time":0,"sound":"Sounds/se_1004_refused"})"));
  SceneObject* button = canvas->Find("Free");
  int clicks = 0;
  button->GetComponent<engine::Button>()->on_click.AddListener([&] { ++clicks; });
  world->RunFrames(1);
  Tap({0, 0});
  Tap({0, 0});
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(button->GetComponent<engine::Image>()->raycast_target);
  engine::AudioSource* source = button->GetComponent<game::OutGameButton>()->Source();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->PlayCount(), 2);
  EXPECT_FLOAT_EQ(source->Volume(), 0.5f) << "no tuning curves here: the setting as it is";
}

TEST_F(WidgetsTest, LongPushFiresAfterItsHoldTimeAndNeverOnAShortTap) {
  SceneObject* canvas = Canvas(
      ButtonJson("Plus", {0, 0}, R"(,{"type":"LongPushButton","response_curve":[[0,1,-1,-1],[1,0,-1,-1]]})"));
  auto* button = canvas->Find("Plus")->GetComponent<game::LongPushButton>();
  std::vector<std::int64_t> fired;
  button->on_long_press.AddListener([&] { fired.push_back(world->time().frame_count); });
  Tap({0, 0});
  world->RunFrames(120);
  EXPECT_TRUE(fired.empty()) << "a short tap";

  Press({0, 0});
  const std::int64_t down = world->time().frame_count + 1;
  world->RunFrames(54);  // 0.9 s held
  EXPECT_TRUE(fired.empty());
  EXPECT_FALSE(button->IsHold());
  world->RunFrames(6 + 180);  // to 4 s held
  ASSERT_GE(fired.size(), 10u);
  const double first = static_cast<double>(fired[0] - down) / 60.0;
  EXPECT_GT(first, 1.0);
  EXPECT_LE(first, 1.0 + 0.7 + 1.0 / 60) << "one interval after the hold time at most";
  for (std::size_t i = 1; i < fired.size(); ++i) {
    const double gap = static_cast<double>(fired[i] - fired[i - 1]) / 60.0;
    EXPECT_LE(gap, 0.7 + 1.0 / 60);
    EXPECT_GE(gap, 1.0 / 60) << "at most once a frame";
    if (i >= 2) {
      EXPECT_LE(fired[i] - fired[i - 1], fired[i - 1] - fired[i - 2] + 1) << "the repeats speed up";
    }
  }
  EXPECT_LE(fired.back() - fired[fired.size() - 2], 4) << "near the curve's end the interval is near 0.05 s";
  input().Release(0);
  world->RunFrames(1);
  const std::size_t count = fired.size();
  world->RunFrames(60);
  EXPECT_EQ(fired.size(), count);
  EXPECT_FALSE(button->IsPressing());
}

TEST_F(WidgetsTest, HoldableButtonKnowsWhileItIsHeld) {
  SceneObject* canvas = Canvas(ButtonJson("Shield", {0, 0}, R"(,{"type":"HoldableButton"})"));
  auto* button = canvas->Find("Shield")->GetComponent<game::HoldableButton>();
  Press({0, 0});
  world->RunFrames(1);
  EXPECT_TRUE(button->IsPushed());
  input().Move(0, {320 + 300, 480});
  world->RunFrames(1);
  EXPECT_FALSE(button->IsPushed()) << "left the button";
  input().Release(0);
  world->RunFrames(1);
  EXPECT_FALSE(button->IsPushed());
}

TEST_F(WidgetsTest, PressedColourDarkensTheChildrenAndEachButtonRestoresItsOwn) {
  const std::string sync =
      R"(,{"type":"Button","pressed_color":[0.5,0.5,0.5,1]},{"type":"SyncButtonPressedColorBehaviour"})";
  const std::string label = R"({"name":"Label","components":[{"type":"Text","color":[1,1,1,1]}]})";
  SceneObject* canvas =
      Canvas(ButtonJson("A", {-150, 0}, sync, label) + "," + ButtonJson("B", {150, 0}, sync, label));
  auto* a_label = canvas->Find("A/Label")->GetComponent<engine::Text>();
  auto* b_label = canvas->Find("B/Label")->GetComponent<engine::Text>();
  Press({-150, 0});
  world->RunFrames(14);
  EXPECT_NEAR(a_label->color.r, 0.5f, 1e-4f);
  EXPECT_EQ(canvas->Find("A")->GetComponent<engine::Image>()->color.r, 1.0f)
      << "the button's own image is not synced";
  input().Release(0);
  world->RunFrames(1);
  EXPECT_GT(a_label->color.r, 0.5f);
  EXPECT_LT(a_label->color.r, 1.0f);
  Tap({150, 0});  // B pressed and released while A is still returning
  world->RunFrames(10);
  EXPECT_FLOAT_EQ(a_label->color.r, 1.0f) << "B's release does not stop A's return";
  EXPECT_FLOAT_EQ(b_label->color.r, 1.0f);
}

TEST_F(WidgetsTest, TabGroupIndexOutsideTheArrayChangesNothing) {
  SceneObject* root =
      Make(R"({"name":"Tabs","components":[{"type":"TabButtonGroup","tabs":["T0","T1"]}],"children":[
      {"name":"T0","components":[{"type":"TabButton","object_on":"On","object_off":"Off"}],"children":[{"name":"On"},{"name":"Off"}]},
      {"name":"T1","components":[{"type":"TabButton","object_on":"On","object_off":"Off"}],"children":[{"name":"On"},{"name":"Off"}]}]})");
  auto* group = root->GetComponent<game::TabButtonGroup>();
  group->SetIndex(1);
  EXPECT_TRUE(root->Find("T1/On")->activeSelf());
  EXPECT_FALSE(root->Find("T1/Off")->activeSelf());
  EXPECT_FALSE(root->Find("T0/On")->activeSelf());
  EXPECT_TRUE(root->Find("T0/Off")->activeSelf());
  for (int bad : {-1, 2}) {
    group->SetIndex(bad);
    EXPECT_TRUE(root->Find("T1")->GetComponent<game::TabButton>()->IsActive()) << bad;
    EXPECT_FALSE(root->Find("T0")->GetComponent<game::TabButton>()->IsActive()) << bad;
  }
}

TEST_F(WidgetsTest, HeaderWritesEveryAmountFirstThenOnlyWhatChanged) {
  SceneObject* header =
      Make(R"({"name":"Header","components":[{"type":"CommonHeader","jewel_amount":"J","exp_amount":"E",
      "coin_amount":"C","fruit_amount":"F"}],"children":[
      {"name":"J","components":[{"type":"Text","text":"-"}]},{"name":"E","components":[{"type":"Text","text":"-"}]},
      {"name":"C","components":[{"type":"Text","text":"-"}]},{"name":"F","components":[{"type":"Text","text":"-"}]}]})");
  auto text = [&](const char* n) { return header->Find(n)->GetComponent<engine::Text>()->text; };
  game::CommonHeader* h = game::CommonHeader::Instance(*world);
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(header->activeSelf()) << "hidden when it wakes";
  global().Coin = 5;
  global().FreeCoin = 7;
  h->Active();
  world->RunFrames(1);
  EXPECT_EQ(text("J"), "0");
  EXPECT_EQ(text("E"), "0");
  EXPECT_EQ(text("C"), "12");
  EXPECT_EQ(text("F"), "0");
  game::PlayerItemManager::AddItem(*world, game::PlayerItemManager::kContinueId, 2);
  header->Find("J")->GetComponent<engine::Text>()->text = "untouched";
  world->RunFrames(1);
  EXPECT_EQ(text("F"), "2");
  EXPECT_EQ(text("J"), "untouched") << "an unchanged amount is not written again";
  h->DisActive();
  EXPECT_FALSE(header->activeSelf());
}

TEST_F(WidgetsTest, UserIdTextAndAutoDestroy) {
  global().SaveData.userData.userID = std::string("1234567");
  SceneObject* o = Make(R"({"name":"Id","components":[{"type":"Text"},{"type":"UserIDText"}]})");
  world->RunFrames(1);
  EXPECT_EQ(o->GetComponent<engine::Text>()->text, "User ID : 1234567");
  SceneObject* gone = Make(R"({"name":"Flash","components":[{"type":"AutoDestroy","delay":0.5}]})");
  const engine::Ref<SceneObject> ref(gone);
  world->RunFrames(29);
  EXPECT_TRUE(ref);
  world->RunFrames(2);
  EXPECT_FALSE(ref);
}

}  // namespace
