#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "engine/draw/Camera.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/hud/BattleAreaInfoView.h"
#include "game/battle/hud/BattlePopup.h"
#include "game/battle/hud/BattlePopupManager.h"
#include "game/battle/scene/BattleContinueController.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/GlobalData.h"
#include "game/data/MenuGameData.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTableManager.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/menus/Scene_ToEnding.h"
#include "tests/battle/scene/SceneBattleTestSupport.h"

namespace {

using namespace scene_battle_test;

TEST_F(SceneBattleTest, PauseOnlyFromControlableAndBack) {
  StartBattle(1001);
  scene()->OnBackFromPause();  // not paused: nothing
  scene()->OnRetire();
  EXPECT_EQ(scene()->State(), State::CONTROLABLE);
  world->SetApplicationPaused(true);  // the system's pause acts like the button
  EXPECT_EQ(scene()->State(), State::PAUSE);
  EXPECT_TRUE(scene()->GetCurrentPlayer()->IsPaused());
  const int counted = scene()->ControllableCnt();
  world->RunFrames(30);
  EXPECT_EQ(scene()->ControllableCnt(), counted);
  world->SetApplicationPaused(false);  // returning does not resume by itself
  EXPECT_EQ(scene()->State(), State::PAUSE);
  scene()->OnBackFromPause();
  EXPECT_EQ(scene()->State(), State::CONTROLABLE);
  EXPECT_EQ(world->time().time_scale, 1.0f);
  EXPECT_FALSE(scene()->GetCurrentPlayer()->IsPaused());
}

TEST_F(SceneBattleTest, TutorialLeadsToTheTutorialTop) {
  StartBattle(1001, true);
  scene()->OnButtonPause();
  scene()->OnRetire();
  RunToEnd();
  EXPECT_EQ(game::SceneControl::nowScene(*world), Scene::TUTORIAL_TOP);
  EXPECT_FALSE(game::MenuGameData::Instance(*world).IsTutorial);
}

TEST_F(SceneBattleTest, EndingBattleRestoresTheSelectionFirst) {
  auto& kept = world->State<game::Scene_ToEnding::KeptMenuGameData>();
  kept = {10000, 10500, 10510, 10500};
  StartBattle(Scene_Battle::kEndingArea);
  scene()->OnButtonPause();
  scene()->OnRetire();
  RunToEnd();
  const auto& menu = game::MenuGameData::Instance(*world);
  EXPECT_EQ(menu.SelectedAreaID, 10510);
  EXPECT_EQ(menu.SelectedWorldID, 10500);
  EXPECT_EQ(menu.LastPlayedWorldID, 10500);
  EXPECT_EQ(game::SceneControl::nowScene(*world), Scene::SELECTAREA);
}

TEST_F(SceneBattleTest, TimeupAndClearInOneFrameEndAsWon) {
  PatchArea(1001, {{"limitTime", 60}});
  StartBattle(1001);
  game::EnemyObject* enemy = RegisterEnemy();
  AllWavesAppeared();
  // The last enemy leaves in the step that brings the clock to the time-up.
  auto* hook = world->CreateObject("Hook")->AddComponent<StepHook>();
  hook->on_step = [&] {
    if (scene()->ControllableCnt() == 3660) game::BattleEnemyManager::Instance(*world)->RemoveEnemy(enemy);
  };
  ASSERT_TRUE(world->RunUntil([&] { return scene()->ControllableCnt() == 3660; }, 4000));
  EXPECT_EQ(scene()->State(), State::GAMEOVER);
  RunToEnd();
  EXPECT_EQ(scene()->ResultMode(), Mode::Win);
}

TEST_F(SceneBattleTest, RainShowsItsTwoMessagesAndTheWeatherBullet) {
  StartBattle(10103);
  auto* popups = game::BattlePopupManager::Instance(*world);
  ASSERT_NE(popups, nullptr);
  ASSERT_EQ(popups->MessageQueue().size(), 2u);
  auto* bullets = game::BulletManager::Instance(*world);
  EXPECT_EQ(bullets->RequestCount(), 1u);
  world->RunFrames(1);  // the first fixed step serves the weather bullet
  EXPECT_EQ(bullets->RequestCount(), 0u);
  game::BattlePopup* popup = popups->battle_popup.Get();
  EXPECT_EQ(popup->MessageText(), "It is raining.");
  ASSERT_EQ(popups->MessageQueue().size(), 1u);
  EXPECT_EQ(popups->MessageQueue().front(), "Fire attacks are weaker in the rain.");
  ASSERT_TRUE(world->RunUntil([&] { return popups->MessageQueue().empty(); }, 400));
  EXPECT_EQ(popup->MessageText(), "Fire attacks are weaker in the rain.");
}

TEST_F(SceneBattleTest, LethalHitAfterARetireChangesNothing) {
  game::SaveData& save = world->State<game::GlobalData>().SaveData;
  StartBattle(Scene_Battle::kEndingRelayArea);
  save.itemData.AddItem(*world, Scene_Battle::kContinueItemId, 1);
  scene()->OnButtonPause();
  scene()->OnRetire();
  world->RunFrames(3);  // the shutter is closing
  ASSERT_EQ(scene()->State(), State::TOEND);
  familiar()->Dead();
  EXPECT_EQ(scene()->State(), State::TOEND);
  bool continue_offered = false;
  ASSERT_TRUE(world->RunUntil(
      [&] {
        continue_offered |= game::BattleContinueController::Instance(*world) != nullptr;
        return scene()->State() == State::END;
      },
      2000));
  EXPECT_FALSE(continue_offered);
  EXPECT_EQ(scene()->ResultMode(), Mode::None);
  EXPECT_EQ(game::BattleResultController::Instance(*world), nullptr);
  EXPECT_EQ(save.itemData.SearchItem(Scene_Battle::kContinueItemId)->amount, 1);
  EXPECT_EQ(game::SceneControl::nowScene(*world), Scene::SELECTAREA);
}

}  // namespace
