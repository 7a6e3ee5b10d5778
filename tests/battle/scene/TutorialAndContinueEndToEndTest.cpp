#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/ui/Selectable.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/hud/BattleAreaInfoView.h"
#include "game/battle/hud/BattleTutorialWindow.h"
#include "game/battle/scene/BattleContinueController.h"
#include "game/data/GlobalData.h"
#include "game/data/MenuGameData.h"
#include "tests/battle/hud/HudBattle.h"

namespace {

using hud_test::State;

class TutorialAndContinueEndToEndTest : public hud_test::HudBattle {};

// The tutorial battle as the tutorial chain enters it, with the demo pages:
// the pages come in order while the waves are raised by hand.
TEST_F(TutorialAndContinueEndToEndTest, TutorialBattleWalksEveryDemoPageInOrder) {
  StartUp();
  Enter(1001, true);
  const game::MenuGameData& menu = game::MenuGameData::Instance(*world);
  EXPECT_TRUE(menu.IsTutorial);
  EXPECT_EQ(menu.SelectedQuestID, 1000);
  EXPECT_EQ(menu.SelectedWorldID, 1000);
  EXPECT_EQ(menu.SelectedAreaID, 1001);
  ASSERT_TRUE(menu.summonerDatas.has_value());
  EXPECT_EQ(menu.summonerDatas->size(), 1u);
  game::BattleTutorialWindow* window = game::BattleTutorialWindow::Instance(*world);
  ASSERT_NE(window, nullptr);
  std::vector<int> pages;
  int wave = 0;
  for (int f = 0; f < 60 * 120 && !window->IsFinish(); ++f) {
    Run(1);
    const game::MstBattleTutorial* page = window->Mst();
    if (page != nullptr && (pages.empty() || pages.back() != page->mst_id)) pages.push_back(page->mst_id);
    // The battle reaches the wave the open page (or the first page) waits for.
    const int wanted = page == nullptr ? 1 : page->disp_frame <= 0 ? page->wave + 1 : page->wave;
    if (window->state() != game::BattleTutorialWindow::State::Close && wave < wanted) ShowWave(wave = wanted);
  }
  EXPECT_EQ(pages, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(window->IsFinish());
  EXPECT_EQ(scene()->State(), State::CONTROLABLE);
  EXPECT_EQ(world.log.Errors(), 0);
}

// The clock runs out with two continue items: the window's continue button
// brings the battle back with the full clock and one item left.
TEST_F(TutorialAndContinueEndToEndTest, TimeUpWithTwoItemsContinuesWithTheFullClock) {
  constexpr int kArea = 10101;
  StartUp();
  PatchArea(kArea, {{"limitTime", 5}});
  Enter(kArea);
  game::SaveData& save = world->State<game::GlobalData>().SaveData;
  save.itemData.AddItem(*world, game::BattleContinueController::kContinueItemId, 2);
  ASSERT_TRUE(world->RunUntil(
      [&] {
        const auto* w = game::BattleContinueController::Instance(*world);
        return w != nullptr && w->state() == game::BattleContinueController::State::Controllable;
      },
      60 * 12));
  EXPECT_EQ(scene()->State(), State::CONTINUE);
  auto* window = game::BattleContinueController::Instance(*world);
  window->object().Find("Board/ButtonContinue")->GetComponent<engine::Button>()->Click();
  ASSERT_TRUE(
      world->RunUntil([&] { return game::BattleContinueController::Instance(*world) == nullptr; }, 300));
  EXPECT_EQ(scene()->State(), State::CONTROLABLE);
  EXPECT_EQ(scene()->ControllableCnt(), 0);
  EXPECT_EQ(scene()->area_info_view->TimeText(), "5");
  EXPECT_EQ(scene()->ContinueCount(), 1);
  EXPECT_EQ(save.itemData.SearchItem(game::BattleContinueController::kContinueItemId)->amount, 1);
  Run(60);
  EXPECT_EQ(scene()->State(), State::CONTROLABLE);
  EXPECT_EQ(world.log.Errors(), 0);
}

}  // namespace
