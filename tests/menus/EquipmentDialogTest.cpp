#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/battle/familiar/TsukaimaAnimator.h"
#include "game/frame/PrefabFactory.h"
#include "game/menus/equipment/EquipmentLvUpTsukaima.h"
#include "game/menus/panels/TsukaimaParamView.h"
#include "tests/menus/EquipmentTestWorld.h"

namespace menus_test {
namespace {

using EquipmentDialog = game::EquipmentDialog;

// Pages over three sets: each arrow slides the page out and in, wraps
// around, and makes the page's familiar current in memory only.
TEST_F(EquipmentTest, PagesWrapAroundAndMakeTheirFamiliarCurrent) {
  Own({100, 200, 300});
  OpenDialog();
  EXPECT_EQ(PageText(), "1/3");
  EXPECT_EQ(Current(), 100);
  ASSERT_TRUE(world->RunUntil([&] { return Dialog()->TsukaimaAnime() != nullptr; }, 30))
      << "the model arrives";
  EXPECT_EQ(Dialog()->TsukaimaAnime()->object().LocalScale().x, Dialog()->tsukaima_size);
  EXPECT_NE(FindNamed("TsukaimaChara000100"), nullptr);
  EXPECT_EQ(FindNamed("TsukaimaChara000100")->parent(), Dialog()->anime_root.Get());

  struct Step {
    const char* arrow;
    std::string page;
    int familiar;
  };
  for (const Step& s :
       {Step{"LeftButton", "3/3", 300}, Step{"RightButton", "1/3", 100}, Step{"RightButton", "2/3", 200}}) {
    Page(s.arrow);
    EXPECT_EQ(PageText(), s.page) << s.arrow;
    EXPECT_EQ(Current(), s.familiar) << s.arrow;
    EXPECT_EQ(Dialog()->tween_position_window.Get()->LocalPosition().x, 0) << "back in place";
  }
  EXPECT_NE(SavedCurrent(), 200) << "paging saves nothing";
}

// While the page slides, a second arrow and every opener are ignored:
// a picker opened then would write its choice into the next page's set.
TEST_F(EquipmentTest, NothingIsTakenWhileThePageSlides) {
  Own({100, 200, 300});
  OpenDialog();
  // Each tap takes four frames; a slide lasts 24, so each tap below lands inside one.
  const std::vector<std::vector<const char*>> during = {
      {"PageBar/LeftButton", "Page/FamiliarButton", "Page/MagicButton", "PageBar/LeftButton"},
      {"Page/SwordButton", "Page/Card1Button", "Page/LvUpButton", "PageBar/CloseButton"}};
  for (const auto& taps : during) {
    TapDialog("PageBar/LeftButton");
    for (const char* path : taps) {
      ASSERT_TRUE(Dialog()->WindowMoving()) << path;
      TapDialog(path);
      EXPECT_EQ(Dialog()->Child(), nullptr) << path;
      EXPECT_EQ(Dialog()->GetState(), DialogState::Controllable) << path;
    }
    ASSERT_TRUE(world->RunUntil([&] { return !Dialog()->WindowMoving(); }, 60));
  }
  EXPECT_EQ(PageText(), "2/3") << "one page a slide";
  world->RunFrames(30);
  EXPECT_EQ(FindNamed(EquipmentDialog::kTsukaimaSelect), nullptr);
  EXPECT_NE(Dialog(), nullptr) << "Close waits for the slide too";
}

// One set: a page change slides out and back in on the same page.
TEST_F(EquipmentTest, OneSetSlidesBackToItsOwnPage) {
  Own({200});
  OpenDialog();
  TapDialog("PageBar/RightButton");
  EXPECT_TRUE(Dialog()->WindowMoving());
  float leftmost = 0;
  ASSERT_TRUE(world->RunUntil(
      [&] {
        leftmost = std::min(leftmost, Dialog()->tween_position_window.Get()->LocalPosition().x);
        return !Dialog()->WindowMoving();
      },
      60));
  EXPECT_LE(leftmost, -639) << "it went out to the left";
  EXPECT_EQ(Dialog()->tween_position_window.Get()->LocalPosition().x, 0);
  EXPECT_EQ(PageText(), "1/1");
  EXPECT_EQ(Current(), 200);
}

// Closing on page 2: that page's familiar becomes current, the file is
// written, the map's two panels show it; nothing is taken during the close.
TEST_F(EquipmentTest, CloseMakesThePageCurrentSavesAndRefreshesTheMap) {
  Own({100, 200, 300});
  OpenDialog();
  Page("RightButton");
  ASSERT_EQ(PageText(), "2/3");
  engine::Ref<EquipmentDialog> dialog(Dialog());
  TapDialog("PageBar/CloseButton");
  EXPECT_EQ(dialog.Get()->GetState(), DialogState::Closing);
  TapDialog("PageBar/CloseButton");
  TapPage("FamiliarButton");
  EXPECT_EQ(dialog.Get()->Child(), nullptr) << "no opener during the close";
  EXPECT_EQ(Map()->State(), MapState::OTHERMENU);
  ASSERT_TRUE(world->RunUntil([&] { return !dialog; }, 60));
  EXPECT_EQ(Current(), 200);
  EXPECT_EQ(SavedCurrent(), 200);
  EXPECT_EQ(Map()->State(), MapState::CONTROLABLE);
  EXPECT_EQ(Map()->tsukaima_param_view.Get()->name.Get()->text, "Marina");
  world->RunFrames(30);
  EXPECT_EQ(FindNamed(EquipmentDialog::kTsukaimaSelect), nullptr);
}

// The file is written before the callback runs, and the callback runs once.
TEST_F(EquipmentTest, TheSaveIsWrittenBeforeTheCallback) {
  Own({100, 200, 300});
  EquipmentDialog* dialog = nullptr;
  game::PrefabFactory::CreateFromResource(
      *world, "Equipment", game::PrefabFactory::PrefabType::Equipment,
      [&](engine::SceneObject* o) { dialog = o->GetComponent<EquipmentDialog>(); });
  ASSERT_TRUE(world->RunUntil(
      [&] { return dialog != nullptr && dialog->GetState() == DialogState::Controllable; }, 30));
  std::vector<int> saved_at_callback;
  dialog->SetCallback([&] { saved_at_callback.push_back(SavedCurrent()); });
  world->RunFrames(20);
  Page("LeftButton");
  TapDialog("PageBar/CloseButton");
  world->RunFrames(60);
  EXPECT_EQ(saved_at_callback, std::vector<int>{300});
}

// A save without any set shows page 0 of 0 with its panels empty and takes only Close.
TEST_F(EquipmentTest, WithoutSetsOnlyCloseIsTaken) {
  Own({});
  OpenDialog();
  EXPECT_EQ(PageText(), "0/0");
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning, "no equipment set"));
  TapDialog("PageBar/LeftButton");
  TapPage("FamiliarButton");
  TapPage("Card1Button");
  EXPECT_FALSE(Dialog()->WindowMoving());
  EXPECT_EQ(Dialog()->Child(), nullptr);
  world->RunFrames(30);
  EXPECT_EQ(Dialog()->TsukaimaAnime(), nullptr);
  EXPECT_EQ(Dialog()->tsukaima_param_view.Get()->name.Get()->text, "");
  TapDialog("PageBar/CloseButton");
  ASSERT_TRUE(world->RunUntil([&] { return Map()->State() == MapState::CONTROLABLE; }, 60));
  for (const auto& e : world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

// A set whose familiar has no master row leaves the panels as they were and shows no model.
TEST_F(EquipmentTest, ASetWithoutItsFamiliarRowLeavesThePanels) {
  Own({100});
  game::PlayerEquipment stray;
  stray.m_TsukaimaMstId = 999;
  save().playerEquipmentList.AddPlayerEquipment(stray);
  OpenDialog();
  Page("RightButton");
  EXPECT_EQ(PageText(), "2/2");
  EXPECT_EQ(Dialog()->tsukaima_param_view.Get()->name.Get()->text, "Tower");
  world->RunFrames(30);
  EXPECT_EQ(Dialog()->TsukaimaAnime(), nullptr);
  EXPECT_EQ(FindNamed("TsukaimaChara000100"), nullptr) << "the first page's model is gone";
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning, "999"));
}

// The level-up button opens the level-up window of the page's familiar; once
// that window has closed the dialog takes input again, on the same page.
TEST_F(EquipmentTest, LevelUpOpensThePageFamiliarsWindowAndGivesInputBackOnClose) {
  Own({100});
  OpenDialog();
  TapPage("LvUpButton");
  game::EquipmentLvUpTsukaima* window = nullptr;
  ASSERT_TRUE(world->RunUntil(
      [&] {
        engine::SceneObject* o = FindNamed(EquipmentDialog::kTsukaimaLvUp);
        window = o != nullptr ? o->GetComponent<game::EquipmentLvUpTsukaima>() : nullptr;
        return window != nullptr && window->GetState() == game::EquipmentLvUpTsukaima::State::Controlable;
      },
      60));
  EXPECT_EQ(window->TsukaimaID(), 100);
  EXPECT_NE(Dialog()->GetState(), DialogState::Controllable) << "the dialog waits for its child";
  window->OnClickButtonCancel();
  ASSERT_TRUE(world->RunUntil([&] { return Dialog()->GetState() == DialogState::Controllable; }, 60));
  EXPECT_EQ(FindNamed(EquipmentDialog::kTsukaimaLvUp), nullptr);
  EXPECT_EQ(PageText(), "1/1");
  EXPECT_EQ(world.log.Errors(), 0);
}

// A window destroyed while its model is on the way leaves no model behind.
TEST_F(EquipmentTest, ADestroyedWindowStopsItsModelLoad) {
  Own({100});
  for (const char* name : {"Equipment", EquipmentDialog::kTsukaimaSelect}) {
    engine::SceneObject* window = nullptr;
    game::PrefabFactory::CreateFromResource(*world, name, game::PrefabFactory::PrefabType::Equipment,
                                            [&](engine::SceneObject* o) { window = o; });
    ASSERT_TRUE(world->RunUntil([&] { return window != nullptr; }, 30)) << name;
    world->RunFrames(1);  // started: the model load is on its way
    ASSERT_EQ(FindNamed("TsukaimaChara000100"), nullptr) << name;
    world->Destroy(window);
    world->RunFrames(30);
    EXPECT_EQ(FindNamed("TsukaimaChara000100"), nullptr) << name;
  }
}

}  // namespace
}  // namespace menus_test
