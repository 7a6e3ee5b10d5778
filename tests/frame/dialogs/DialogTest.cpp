#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/resource/Resources.h"
#include "engine/ui/Graphic.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/dialogs/DialogCreater.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/Dialog_Mini.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "game/frame/dialogs/Dialog_YesNo.h"
#include "game/frame/dialogs/LicenseDialog.h"
#include "game/frame/dialogs/RewardDialog.h"
#include "game/frame/dialogs/WantedDialog.h"
#include "game/frame/widgets/CommonHeader.h"
#include "tests/support/TestWorld.h"

using engine::SceneObject;
using game::DialogBase;
using game::DialogRoot;
using State = game::DialogBase::STATE;
using testing_support::GameWorld;

namespace {

// The dialog host of the initial scene, on its own, over the shipped dialog templates.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto host = world->resources().LoadTemplate("System/Dialogs");
    ASSERT_TRUE(host);
    world->Instantiate(*host);
    ASSERT_NE(Root(), nullptr);
    ASSERT_TRUE(world->State<game::MasterTables>().SetMaster("MstCommonMessage", R"([
      {"id": 1, "mst_id": 500, "message": "Notice"}, {"id": 2, "mst_id": 501, "message": "Saved."},
      {"id": 3, "mst_id": 502, "message": "OK"}])"));
  }
  DialogRoot* Root() { return DialogRoot::Instance(*world); }
  bool BackdropShown() { return Root()->BGBlurCamera()->activeSelf(); }
  bool Opened(DialogBase* d) {
    return world->RunUntil([d] { return d->State() == State::WAIT; }, 60);
  }
  // Runs frames until the dialog object is gone.
  bool Gone(engine::Ref<SceneObject> o) {
    return world->RunUntil([o] { return !o; }, 120);
  }
  void Tap(engine::Vec2 canvas) {
    auto& input = engine::Input::Of(*world);
    input.Press(0, {canvas.x + 320, canvas.y + 480});
    input.Release(0);
    world->RunFrames(2);
  }
  GameWorld world;
};

TEST_F(DialogTest, OkDialogShowsItsTextsAndCallsBackOnceAfterClosing) {
  int calls = 0;
  game::Dialog_OK* d = DialogRoot::OpenDialog_OK(*world, 500, 501, 502, [&] { ++calls; });
  ASSERT_NE(d, nullptr);
  const engine::Ref<SceneObject> obj(&d->object());
  EXPECT_EQ(d->object().parent(), &Root()->object()) << "a child of the host";
  EXPECT_TRUE(BackdropShown());
  ASSERT_TRUE(Opened(d));
  EXPECT_EQ(d->title_label->text, "Notice");
  EXPECT_EQ(d->message_label->text, "Saved.");
  EXPECT_EQ(d->button_label->text, "OK");
  Tap({0, -124});  // the OK button at the foot of the panel
  EXPECT_EQ(d->State(), State::CLOSE);
  d->OnButtonOK();  // a second press while closing
  world->RunFrames(10);
  EXPECT_EQ(calls, 0) << "the callback waits for the closing animation";
  ASSERT_TRUE(Gone(obj));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(BackdropShown());
  EXPECT_FALSE(world.log.Contains("OnDialogEnd()")) << "a dialog's end is not logged";
}

TEST_F(DialogTest, DestroyedHostIsNoServiceAndANewHostTakesOver) {
  const engine::Ref<SceneObject> old_host(&Root()->object());
  world->Destroy(old_host.Get());
  world->RunFrames(1);
  ASSERT_FALSE(old_host);
  EXPECT_EQ(DialogRoot::Instance(*world), nullptr);
  EXPECT_EQ(game::CommonHeader::Instance(*world), nullptr) << "the header went with the host's object";
  EXPECT_EQ(DialogRoot::OpenDialog_OK(*world, "t", "m", "b", nullptr), nullptr);
  EXPECT_TRUE(
      world.log.Contains(engine::LogLevel::Error, "DialogRoot.OpenDialog_OK: there is no dialog host"));

  const int errors = world.log.Errors();
  world->Instantiate(*world->resources().LoadTemplate("System/Dialogs"));
  ASSERT_NE(Root(), nullptr);
  EXPECT_NE(game::CommonHeader::Instance(*world), nullptr);
  EXPECT_EQ(world.log.Errors(), errors) << "nothing was left to clash with";
  game::Dialog_OK* d = DialogRoot::OpenDialog_OK(*world, "t", "m", "b", nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->object().parent(), &Root()->object());
  EXPECT_TRUE(Opened(d));
}

TEST_F(DialogTest, ButtonsAreIgnoredDuringTheOpening) {
  int calls = 0;
  game::Dialog_OK* d = DialogRoot::OpenDialog_OK(*world, "t", "m", "b", [&] { ++calls; });
  world->RunFrames(2);
  d->OnButtonOK();
  EXPECT_EQ(d->State(), State::OPEN);
  ASSERT_TRUE(Opened(d));
  d->OnButtonOK();
  const engine::Ref<SceneObject> obj(&d->object());
  ASSERT_TRUE(Gone(obj));
  EXPECT_EQ(calls, 1);
}

TEST_F(DialogTest, NoThenYesDuringTheClosingRunsOnlyTheNoHandlers) {
  std::vector<std::string> ran;
  engine::DesignerEvent yes_events, no_events;
  yes_events.AddListener([&] { ran.push_back("yes events"); });
  no_events.AddListener([&] { ran.push_back("no events"); });
  game::Dialog_YesNo* d =
      DialogRoot::OpenDialog_YesNo(*world, "Quit?", "Really?", "Yes", "No", yes_events, no_events);
  ASSERT_TRUE(Opened(d));
  EXPECT_EQ(d->button_yes_label->text, "Yes");
  d->OnButtonResult(false);
  world->RunFrames(3);
  d->OnButtonResult(true);
  EXPECT_FALSE(d->Flag());
  const engine::Ref<SceneObject> obj(&d->object());
  ASSERT_TRUE(Gone(obj));
  EXPECT_EQ(ran, (std::vector<std::string>{"no events"}));

  ran.clear();
  game::Dialog_YesNo* d2 = DialogRoot::OpenDialog_YesNo(
      *world, "Quit?", "Really?", "Yes", "No", [&] { ran.push_back("yes"); }, [&] { ran.push_back("no"); });
  ASSERT_TRUE(Opened(d2));
  d2->OnButtonResult(true);
  d2->OnButtonResult(false);
  const engine::Ref<SceneObject> obj2(&d2->object());
  ASSERT_TRUE(Gone(obj2));
  EXPECT_EQ(ran, (std::vector<std::string>{"yes"}));
}

TEST_F(DialogTest, NoticeClosesOnTheFirstFrameSixSecondsAfterItsOpening) {
  int calls = 0;
  game::Dialog_Mini* d = DialogRoot::OpenDialog_Mini(*world, "Hint", "Tap to attack", [&] { ++calls; });
  ASSERT_FLOAT_EQ(d->close_time, 6);
  ASSERT_TRUE(Opened(d));
  const std::int64_t opened = d->StartTime();
  EXPECT_EQ(opened, world->clock().NowMillis());
  // 700 ms a frame: 8 frames reach 5.6 s, the 9th 6.3 s.
  for (int frame = 1; frame <= 8; ++frame) {
    world->manual_clock()->Advance(700);
    world->RunFrames(1);
    ASSERT_EQ(d->State(), State::WAIT) << "frame " << frame;
  }
  world->manual_clock()->Advance(700);
  world->RunFrames(1);
  EXPECT_EQ(d->State(), State::CLOSE);
  EXPECT_GE(world->clock().NowMillis() - opened, 6000);
  const engine::Ref<SceneObject> obj(&d->object());
  world->RunFrames(5);
  EXPECT_EQ(calls, 0) << "the backwards run is still playing";
  ASSERT_TRUE(Gone(obj));
  EXPECT_EQ(calls, 1);
}

TEST_F(DialogTest, BackdropStaysWhileAnyDialogIsOpen) {
  game::Dialog_OK* first = DialogRoot::OpenDialog_OK(*world, "1", "", "OK", nullptr);
  game::Dialog_OK* second = DialogRoot::OpenDialog_OK(*world, "2", "", "OK", nullptr);
  EXPECT_EQ(Root()->OpenCount(), 2);
  ASSERT_TRUE(Opened(first));
  ASSERT_TRUE(Opened(second));
  const engine::Ref<SceneObject> a(&first->object()), b(&second->object());
  first->OnButtonOK();
  ASSERT_TRUE(Gone(a));
  EXPECT_TRUE(BackdropShown()) << "the second dialog is still shown";
  second->OnButtonOK();
  ASSERT_TRUE(Gone(b));
  EXPECT_FALSE(BackdropShown());
}

TEST_F(DialogTest, OkClosesWhilePausedAndTheRewardPopupWaitsForTheGame) {
  int ok_calls = 0, reward_calls = 0;
  game::Dialog_OK* ok = DialogRoot::OpenDialog_OK(*world, "t", "m", "b", [&] { ++ok_calls; });
  auto tmpl = world->resources().LoadTemplate("Prefabs/Dialogs/RewardDialog");
  ASSERT_TRUE(tmpl);
  SceneObject* popup = world->Instantiate(*tmpl);
  Root()->AddDialog(popup);
  auto* reward = popup->GetComponent<game::RewardDialog>();
  reward->SetData(1001, 5, [&] { ++reward_calls; });
  ASSERT_TRUE(Opened(ok));
  ASSERT_TRUE(Opened(reward));
  world->SetTimeScale(0);
  ok->OnButtonOK();
  reward->OnButtonOK();
  world->RunFrames(60);
  EXPECT_EQ(ok_calls, 1);
  EXPECT_EQ(reward_calls, 0);
  EXPECT_TRUE(BackdropShown()) << "the popup is still open";
  world->SetTimeScale(1);
  world->RunFrames(60);
  EXPECT_EQ(reward_calls, 1);
  EXPECT_FALSE(BackdropShown());
}

TEST_F(DialogTest, RewardPopupShowsTheAmountAndTheItemRow) {
  ASSERT_TRUE(world->State<game::MasterTables>().SetMaster(
      "MstItem", R"([{"id": 1, "mst_id": 1001, "name": "Jewel", "effecttext": "Spend it in the shop."}])"));
  auto tmpl = world->resources().LoadTemplate("Prefabs/Dialogs/RewardDialog");
  auto* reward = world->Instantiate(*tmpl)->GetComponent<game::RewardDialog>();
  reward->SetData(1001, 5, nullptr);
  EXPECT_EQ(reward->amount_text->text, "x5");
  EXPECT_EQ(reward->item_name->text, "Jewel");
  EXPECT_EQ(reward->item_description->text, "Spend it in the shop.");
  reward->SetData(4242, 2, nullptr);
  EXPECT_EQ(reward->amount_text->text, "x2");
  EXPECT_EQ(reward->item_name->text, "Jewel") << "no row: the name stays";
}

TEST_F(DialogTest, CreatorOpensByIdsAndRunsItsEventsFromItsOwnObject) {
  SceneObject* screen = world->CreateObject("Screen");
  SceneObject* mark = world->CreateObject("Mark", screen);
  auto* creator = screen->AddComponent<game::DialogCreater_OK>();
  creator->title_id = 500;
  creator->message_id = 501;
  creator->button_text_id = 502;
  creator->event_ok.calls = {{"Mark", "SetActive", "false"}};
  creator->CreateDialog();
  ASSERT_EQ(Root()->OpenCount(), 1);
  auto* d = Root()->object().children().back()->GetComponent<game::Dialog_OK>();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(Opened(d));
  EXPECT_EQ(d->message_label->text, "Saved.");
  d->OnButtonOK();
  const engine::Ref<SceneObject> obj(&d->object());
  ASSERT_TRUE(Gone(obj));
  EXPECT_FALSE(mark->activeSelf());
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(DialogTest, WantedNoticeMarksItselfSeenAndGoesAfterHalfASecond) {
  auto& tables = world->State<game::MasterTables>();
  ASSERT_TRUE(tables.SetMaster("MstEnemy", R"([{"id": 1, "mst_id": 1110, "name": "Golden Goblin"}])"));
  ASSERT_TRUE(
      tables.SetMaster("MstArea", R"([{"id": 1, "mst_id": 10105, "name": "Old Mine", "worldId": 1010}])"));
  ASSERT_TRUE(tables.SetMaster("MstWorld", R"([{"id": 1, "mst_id": 1010, "name": "Green Hills"}])"));
  auto tmpl = world->resources().LoadTemplate("Prefabs/Dialogs/WantedDialog");
  SceneObject* o = world->Instantiate(*tmpl, &Root()->object());
  auto* w = o->GetComponent<game::WantedDialog>();
  int closes = 0, goes = 0;
  w->SetCallback([&] { ++closes; }, [&] { ++goes; });
  w->SetData(10105, 1110);
  EXPECT_EQ(w->text_enemy->text, "Golden Goblin");
  EXPECT_EQ(w->text_area->text, "Old Mine");
  EXPECT_EQ(w->text_world->text, "Green Hills");
  world->RunFrames(20);
  w->OnButtonGo();
  w->OnButtonClose();
  EXPECT_EQ(w->Mode(), game::WantedDialog::CloseMode::Go);
  EXPECT_TRUE(world->State<game::GlobalData>().IsInfoSpEnemy);
  world->RunFrames(29);
  EXPECT_EQ(goes, 0);
  const engine::Ref<SceneObject> obj(o);
  world->RunFrames(2);
  EXPECT_EQ(goes, 1);
  EXPECT_EQ(closes, 0);
  EXPECT_FALSE(obj);
}

TEST_F(DialogTest, InformationPanelClosesOnceAndDestroysItself) {
  auto tmpl = world->resources().LoadTemplate("Prefabs/Dialogs/LicenseDialog");
  SceneObject* o = world->Instantiate(*tmpl, &Root()->object());
  auto* panel = o->GetComponent<game::LicenseDialog>();
  world->RunFrames(20);
  panel->OnButtonOK();
  panel->OnButtonOK();
  EXPECT_TRUE(panel->IsClose());
  const engine::Ref<SceneObject> obj(o);
  world->RunFrames(32);
  EXPECT_FALSE(obj);
  EXPECT_EQ(world.log.Errors(), 0);
}

}  // namespace
