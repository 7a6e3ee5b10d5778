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
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstQuestRecords.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTableManager.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/menus/Scene_ToEnding.h"
#include "tests/battle/scene/SceneBattleTestSupport.h"
#include "tests/support/game/HoldWaves.h"

namespace {

using namespace scene_battle_test;

TEST_F(SceneBattleTest, ContinueDuringTheTimeupBannerKeepsTheBattleGoing) {
  PatchArea(1001, {{"limitTime", 60}});
  testing_support::HoldWaves(*world, 1001);
  StartBattle(1001);
  world->State<game::GlobalData>().SaveData.itemData.AddItem(*world, Scene_Battle::kContinueItemId, 1);
  ASSERT_TRUE(world->RunUntil([&] { return scene()->State() == State::TIMEUP; }, 4000));
  world->RunFrames(30);
  familiar()->Dead();  // dies while the banner shows
  EXPECT_EQ(scene()->State(), State::CONTINUE);
  ASSERT_TRUE(
      world->RunUntil([&] { return game::BattleContinueController::Instance(*world) != nullptr; }, 30));
  scene()->DoContinue();
  EXPECT_EQ(scene()->State(), State::CONTROLABLE);
  EXPECT_EQ(scene()->ContinueCount(), 1);
  EXPECT_EQ(info()->TimeText(), "60");
  EXPECT_EQ(familiar()->State(), game::BattleTsukaimaObject::STATE::APPEAR);
  // The banner ends and its defeat is not called: the battle goes on.
  world->RunFrames(240);
  EXPECT_FALSE(scene()->timeup->activeSelf());
  EXPECT_EQ(scene()->State(), State::CONTROLABLE);
  EXPECT_GT(scene()->ControllableCnt(), 100);
}

TEST_F(SceneBattleTest, DefeatWithoutContinueItemsRunsTheSlowMotion) {
  StartBattle(1001);
  familiar()->Dead();
  EXPECT_EQ(scene()->State(), State::GAMEOVER);
  world->RunFrames(2);
  EXPECT_EQ(world->time().time_scale, 0.25f);
  EXPECT_FALSE(scene()->normal_camera_battle->IsOn());
  EXPECT_TRUE(scene()->game_over_camera_battle->IsOn());
  familiar()->Dead();  // a second call is ignored
  RunToEnd();
  EXPECT_EQ(world->time().time_scale, 1.0f);
  EXPECT_EQ(scene()->ResultMode(), Mode::Lose);
}

TEST_F(SceneBattleTest, AreaWithoutMasterRowReturnsToTheAreaMap) {
  game::MenuGameData::Instance(*world).SelectedAreaID = 424242;
  game::SceneControl::SetNowScene(*world, Scene::BATTLE);
  RunToEnd();
  EXPECT_EQ(game::SceneControl::nowScene(*world), Scene::SELECTAREA);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "424242 has no MstArea row"));
  EXPECT_EQ(game::DialogRoot::Instance(*world)->OpenCount(), 1);  // the notice
}

TEST_F(SceneBattleTest, AreaWithoutAMapReturnsToTheAreaMap) {
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/MstArea.json");
  nlohmann::json rows = nlohmann::json::parse(in);
  nlohmann::json extra = rows[0];
  extra["mst_id"] = 30001;
  rows.push_back(extra);
  ASSERT_TRUE(world->State<game::MasterTables>().SetMaster("MstArea", rows.dump()));
  ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*world, 30001));
  RunToEnd();
  EXPECT_EQ(game::SceneControl::nowScene(*world), Scene::SELECTAREA);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "could not be loaded"));
  EXPECT_EQ(game::DialogRoot::Instance(*world)->OpenCount(), 1);  // the notice
}

}  // namespace
