/*
 * Loses battles through the familiar's fall and follows the continue window to each outcome: an
 * item spent and the battle handed back, a retire into the lost result, or a window that cannot
 * load. The fixture looks the window up again on every call, so its part helpers need an open
 * window. Item counts are read from the save data in memory, while the save file is compared as
 * raw text, because a continue changes the first and leaves the second alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/resource/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/BattleContinueController.h"
#include "game/data/GlobalData.h"
#include "game/frame/SceneControl.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/Dialog_YesNo.h"
#include "tests/battle/hud/HudBattle.h"
#include "tests/support/game/ResultTap.h"

namespace {

using game::BattleContinueController;
using hud_test::State;
using WState = game::BattleContinueController::State;

constexpr int kArea = 10101;
constexpr int kItem = BattleContinueController::kContinueItemId;

// A file that cannot be opened reads as an empty string, so a save first written during the test
// still counts as a change.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A battle lost with continue items: the familiar falls and the window of
// the real template opens.
class BattleContinueTest : public hud_test::HudBattle {
 protected:
  game::SaveData& save() { return world->State<game::GlobalData>().SaveData; }
  // No record counts as 0, so the check after the last item is spent holds whether the record
  // stays at 0 or is removed.
  int Items() {
    const game::ItemCoreData* item = save().itemData.SearchItem(kItem);
    return item ? item->amount : 0;
  }
  // Works only once Enter has made a scene with a player, since neither is checked for null.
  game::BattleTsukaimaObject* familiar() { return scene()->GetCurrentPlayer()->TsukaimaObject(); }
  BattleContinueController* window() { return BattleContinueController::Instance(*world); }

  // Starts the battle, gives the items (in memory) and lets the familiar
  // fall; runs until the window takes taps.
  void LoseWith(int items) {
    StartUp();
    Enter(kArea);
    if (items > 0) save().itemData.AddItem(*world, kItem, items);
    // Dead moves the battle to CONTINUE within the call, so the items have to be in the save data
    // before it.
    familiar()->Dead();
    ASSERT_EQ(scene()->State(), State::CONTINUE);
    // Two waits: the window first has to appear, then its opening has to finish before the buttons
    // act.
    ASSERT_TRUE(world->RunUntil([&] { return window() != nullptr; }, 30));
    ASSERT_TRUE(world->RunUntil([&] { return window()->state() == WState::Controllable; }, 120));
  }
  engine::SceneObject* Part(const char* path) {
    // A missing part is reported with its path before the null goes back to the caller, so the log
    // names it.
    engine::SceneObject* o = window()->object().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // Calls the button itself with no screen position involved; whether something covers the button
  // is checked through HitAt.
  void Tap(const char* button) { Part(button)->GetComponent<engine::Button>()->Click(); }
  // What a touch on the button's middle would reach.
  engine::SceneObject* HitAt(const char* button) {
    // The middle is the corner plus half the size: x 100 and width 40 give 120. Null means no
    // screen rectangle or no graphic at that point.
    const auto rect =
        engine::UiSystem::Of(*world).ScreenRect(*Part(button)->GetComponent<engine::RectTransform>());
    if (!rect) return nullptr;
    engine::Graphic* g =
        engine::UiSystem::Of(*world).Raycast({rect->x + rect->width / 2, rect->y + rect->height / 2});
    return g ? &g->object() : nullptr;
  }
  std::string Text(const char* path) { return Part(path)->GetComponent<engine::Text>()->text; }
  void Answer(bool yes) {
    game::DialogRoot* host = game::DialogRoot::Instance(*world);
    ASSERT_TRUE(
        world->RunUntil([&] { return host->object().GetComponentInChildren<game::Dialog_YesNo>(); }, 10));
    // The dialog can be destroyed while the world runs, so it is held by a Ref that is tested
    // before each use.
    engine::Ref<game::Dialog_YesNo> ref(host->object().GetComponentInChildren<game::Dialog_YesNo>());
    ASSERT_TRUE(world->RunUntil(
        [&] {
          // The answer is given again at every check until no dialog is open, so one given too
          // early does no harm.
          if (ref) ref->OnButtonResult(yes);
          return host->OpenCount() == 0;
        },
        300));
  }
};

// The items owned at the loss and the two count texts expected for them: 3 items show x3 now and
// x2 after a continue.
struct ItemsCase {
  int items;
  const char* before;
  const char* after;
};

class BattleContinueItemsTest : public BattleContinueTest, public ::testing::WithParamInterface<ItemsCase> {};

TEST_P(BattleContinueItemsTest, ContinueSpendsOneItemInMemoryAndShowsTheCounts) {
  const ItemsCase& c = GetParam();
  {
    LoseWith(c.items);
    const std::filesystem::path file = save().filepath();
    // Read after the loss and before the tap, so the later comparison covers the continue alone.
    const std::string file_before = ReadFile(file);
    EXPECT_EQ(Text("Board/FruitBefore/Count"), c.before);
    EXPECT_EQ(Text("Board/FruitAfter/Count"), c.after);
    for (const char* box : {"Board/Boxes/Box1/Count", "Board/Boxes/Box2/Count", "Board/Boxes/Box3/Count"})
      EXPECT_EQ(Text(box), "x0");
    // Different numbers for the boxes would reveal a count written to the wrong one.
    window()->SetData(1, 2, 3);
    EXPECT_EQ(Text("Board/Boxes/Box1/Count"), "x1");
    EXPECT_EQ(Text("Board/Boxes/Box3/Count"), "x3");

    Tap("Board/ButtonContinue");
    // No frame has run since the tap, so the state and the hidden parts must change within the
    // click.
    EXPECT_EQ(window()->state(), WState::Continueing);
    EXPECT_FALSE(Part("Board/Arrow")->activeSelf());
    EXPECT_FALSE(Part("Board/FruitAfter")->activeSelf());
    // The slide ends after 1 s with the fruit sound; the jump after 1.5 s spends the item.
    int sound_frame = -1, spent_frame = -1;
    engine::Text* count = window()->text_fruit_amount_before.Get();
    // Frames are counted from the tap, and the loop stops at the spend. An event that never comes
    // leaves its -1, which fails the range checks below.
    for (int f = 1; f <= 100 && spent_frame < 0; ++f) {
      Run(1);
      if (hud_test::ShotsThisFrame(*world, "se_1100_continue") > 0 && sound_frame < 0) sound_frame = f;
      if (Items() == c.items - 1) {
        spent_frame = f;
        EXPECT_EQ(window()->state(), WState::ContinueFinish);
        // The "before" text takes over the new count, x2 when starting from 3, because the tap has
        // hidden FruitAfter.
        EXPECT_EQ(count->text, c.after);
      }
    }
    // At 60 frames a second, 1 s is frame 60 and 1.5 s is frame 90, with two frames allowed either
    // way.
    EXPECT_NEAR(sound_frame, 60, 2);
    EXPECT_NEAR(spent_frame, 90, 2);
    // The slide along x and the jump along y must both have come to rest at 0 by the time the item
    // is spent.
    EXPECT_EQ(Part("Board/FruitBefore")->LocalPosition().x, 0.0f);
    EXPECT_EQ(count->object().LocalPosition().y, 0.0f);
    // The closing animation hands the battle back.
    ASSERT_TRUE(world->RunUntil([&] { return window() == nullptr; }, 60));
    EXPECT_EQ(scene()->State(), State::CONTROLABLE);
    EXPECT_EQ(scene()->ContinueCount(), 1);
    EXPECT_EQ(Items(), c.items - 1);
    EXPECT_EQ(ReadFile(file), file_before) << "the spent item is not saved yet";
    EXPECT_EQ(world.log.Errors(), 0);
  }
}

// The second case spends the last item, so the count has to reach x0 and the battle must still go
// on.
INSTANTIATE_TEST_SUITE_P(Items, BattleContinueItemsTest,
                         ::testing::Values(ItemsCase{3, "x3", "x2"}, ItemsCase{1, "x1", "x0"}));

// The buttons act only in Controllable; the window's blocker takes every
// touch while it is shown; the closing animation's end acts once.
TEST_F(BattleContinueTest, TapsOutsideControllableAreIgnored) {
  // Repeats the steps of LoseWith without its final wait, because the window has to be caught
  // while its state is still None.
  StartUp();
  Enter(kArea);
  save().itemData.AddItem(*world, kItem, 2);
  familiar()->Dead();
  ASSERT_TRUE(world->RunUntil([&] { return window() != nullptr; }, 30));
  game::DialogRoot* host = game::DialogRoot::Instance(*world);
  // Calls both handlers directly, so a blocked touch cannot hide a missing state check. The dialog
  // count is compared with the one taken just before, since a confirmation may already be open.
  auto both_ignored = [&](WState s) {
    SCOPED_TRACE(static_cast<int>(s));
    ASSERT_EQ(window()->state(), s);
    const int dialogs = host->OpenCount();
    window()->OnButtonContinue();
    window()->OnButtonRetire();
    EXPECT_EQ(window()->state(), s);
    EXPECT_EQ(host->OpenCount(), dialogs);
    EXPECT_TRUE(Part("InputJammer")->activeSelf());
    // (The confirmation, while open, lies on top of the window.)
    if (dialogs == 0) {
      EXPECT_EQ(HitAt("Board/ButtonContinue"), Part("InputJammer"));
    }
  };
  both_ignored(WState::None);
  ASSERT_TRUE(world->RunUntil([&] { return window()->state() == WState::Controllable; }, 120));
  EXPECT_FALSE(Part("InputJammer")->activeSelf());
  EXPECT_EQ(HitAt("Board/ButtonContinue"), Part("Board/ButtonContinue"));

  Tap("Board/ButtonRetire");
  both_ignored(WState::Retire);
  Answer(false);  // no: the window takes taps again
  EXPECT_EQ(window()->state(), WState::Controllable);
  EXPECT_FALSE(Part("InputJammer")->activeSelf());

  Tap("Board/ButtonContinue");
  both_ignored(WState::Continueing);
  window()->WindowOpenFinish();  // a repeated opening event gives nothing back
  both_ignored(WState::Continueing);
  ASSERT_TRUE(world->RunUntil([&] { return window()->state() == WState::ContinueFinish; }, 120));
  both_ignored(WState::ContinueFinish);
  window()->OnFinishContinue();
  window()->OnFinishContinue();  // a repeated end continues once
  EXPECT_EQ(scene()->ContinueCount(), 1);
  // One of the two items went on the way to ContinueFinish; the repeated end takes no second one.
  EXPECT_EQ(Items(), 1);
  world->RunFrames(40);
  EXPECT_EQ(window(), nullptr);
  EXPECT_EQ(scene()->ContinueCount(), 1);
  EXPECT_EQ(scene()->State(), State::CONTROLABLE);
}

TEST_F(BattleContinueTest, RetireFromTheWindowSavesTheLostResult) {
  LoseWith(2);
  const std::filesystem::path file = save().filepath();
  const std::string file_before = ReadFile(file);
  Tap("Board/ButtonRetire");
  Answer(true);
  EXPECT_EQ(window()->state(), WState::RetireFinish);
  window()->OnButtonContinue();
  window()->OnButtonRetire();
  EXPECT_EQ(window()->state(), WState::RetireFinish);
  ASSERT_TRUE(world->RunUntil([&] { return window() == nullptr; }, 60));
  EXPECT_EQ(scene()->State(), State::GAMEOVER);
  // The result's windows wait for taps, so one is tried at each check until the scene reaches END.
  ASSERT_TRUE(world->RunUntil(
      [&] {
        testing_support::TapResultWindow(*world);
        return scene() != nullptr && scene()->State() == State::END;
      },
      2000));
  EXPECT_EQ(scene()->ResultMode(), game::BattleResultController::Mode::Lose);
  EXPECT_EQ(scene()->ContinueCount(), 0);
  // Retiring costs nothing, so both items are still there.
  EXPECT_EQ(Items(), 2);
  EXPECT_NE(ReadFile(file), file_before) << "the lost result is saved";
}

TEST_F(BattleContinueTest, WithoutAnItemRecordTheTextsKeepTheTemplateValuesAndASecondCreateDoesNothing) {
  StartUp();
  Enter(kArea);
  // The second call comes before any frame has run and the third once the window exists, so both a
  // pending and an open window must turn a new one away.
  BattleContinueController::Create(*world, 1, 0, 0);
  BattleContinueController::Create(*world, 2, 0, 0);
  ASSERT_TRUE(world->RunUntil([&] { return window() != nullptr; }, 30));
  BattleContinueController::Create(*world, 3, 0, 0);
  world->RunFrames(5);
  int windows = 0;
  // Counts the root objects, because Instance hands back a single window and would not show a
  // duplicate.
  for (engine::SceneObject* root : world->roots())
    if (root->GetComponent<BattleContinueController>() != nullptr) ++windows;
  EXPECT_EQ(windows, 1);
  EXPECT_EQ(Text("Board/FruitBefore/Count"), "x1");
  EXPECT_EQ(Text("Board/FruitAfter/Count"), "x0");
  // The 1 comes from the first Create; a 2 or 3 would mean that a later call had replaced its
  // data.
  EXPECT_EQ(Text("Board/Boxes/Box1/Count"), "x1");
}

// A resource tree that mirrors the built one without the continue window's template.
class TreeWithoutTemplate {
 public:
  // A link to a whole directory cannot leave out one file inside it, so Prefabs and Prefabs/Result
  // are made as real directories and everything else is linked. The target directory must exist
  // and hold none of these names, as creating a link over an existing one throws.
  TreeWithoutTemplate(const std::filesystem::path& built, const std::filesystem::path& at) {
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(built)) {
      const std::string name = e.path().filename().string();
      if (name != "Prefabs") {
        fs::create_symlink(e.path(), at / name);
        continue;
      }
      fs::create_directory(at / "Prefabs");
      for (const auto& kind : fs::directory_iterator(e.path())) {
        if (kind.path().filename() != "Result") {
          fs::create_symlink(kind.path(), at / "Prefabs" / kind.path().filename());
          continue;
        }
        fs::create_directory(at / "Prefabs" / "Result");
        for (const auto& f : fs::directory_iterator(kind.path()))
          if (f.path().filename() != "BattleContinue.json")
            fs::create_symlink(f.path(), at / "Prefabs" / "Result" / f.path().filename());
      }
    }
  }
};

TEST_F(BattleContinueTest, AWindowThatDoesNotLoadEndsTheBattleAsARetire) {
  StartUp();
  Enter(kArea);
  testing_support::TempDir tree;
  TreeWithoutTemplate mirror(world->resources().Root(), tree.path());
  // The battle has already started from the built tree, and the mirror was made from the old root,
  // so the switch has to come after both.
  world->resources().SetRoot(tree.path());
  save().itemData.AddItem(*world, kItem, 1);
  familiar()->Dead();
  ASSERT_EQ(scene()->State(), State::CONTINUE);
  // The loss still enters CONTINUE first; the failed load then turns it into GAMEOVER, with the
  // item unspent and an error logged.
  ASSERT_TRUE(world->RunUntil([&] { return scene()->State() == State::GAMEOVER; }, 30));
  EXPECT_EQ(window(), nullptr);
  EXPECT_EQ(Items(), 1);
  EXPECT_GE(world.log.Errors(), 1);
}

}  // namespace
