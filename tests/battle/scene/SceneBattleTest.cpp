#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Json.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/hud/BattleAreaInfoView.h"
#include "game/battle/pickups/BattleJewelManager.h"
#include "game/battle/scene/PauseDialog.h"
#include "game/data/GlobalData.h"
#include "game/data/MstQuestRecords.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTableManager.h"
#include "tests/battle/scene/SceneBattleTestSupport.h"
#include "tests/support/game/HoldWaves.h"

namespace {

using namespace scene_battle_test;

TEST_F(SceneBattleTest, LoadsToControlableWithTheAreasInfo) {
  StartBattle(1001);
  EXPECT_EQ(scene()->MstArea()->mst_id, 1001);
  EXPECT_EQ(info()->AreaNameText(), "Training Field");
  EXPECT_EQ(info()->WaveMaxText(), "05");
  EXPECT_EQ(info()->WaveNowText(), "00");
  EXPECT_EQ(info()->TimeText(), "180");
  ASSERT_NE(familiar(), nullptr);
  EXPECT_EQ(familiar()->tileX, 0);
  EXPECT_EQ(familiar()->tileY, -5);
  EXPECT_EQ(scene()->GetCurrentPlayer()->swordID(), 1001);
  EXPECT_FALSE(scene()->skill_info_object->activeSelf());
  EXPECT_FALSE(scene()->game_start->activeSelf());
  for (const auto& e : world.log.Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.line;
}

TEST_F(SceneBattleTest, ClockDisplayAndTimeupAtTheLimit) {
  PatchArea(1001, {{"limitTime", 60}});
  testing_support::HoldWaves(*world, 1001);  // no walker brings the familiar down first
  StartBattle(1001);
  const int start = scene()->ControllableCnt();
  while (scene()->ControllableCnt() < 3659) {
    world->RunFrames(1);
    const int remaining = 3600 - scene()->ControllableCnt();
    if (remaining >= 60 && remaining <= 119) {
      ASSERT_EQ(info()->TimeText(), "1") << remaining;
    }
    if (remaining >= -59 && remaining <= 59) {
      ASSERT_EQ(info()->TimeText(), "0") << remaining;
    }
    ASSERT_EQ(scene()->State(), State::CONTROLABLE) << remaining;
  }
  EXPECT_LE(start, 1);
  world->RunFrames(1);
  EXPECT_EQ(scene()->ControllableCnt(), 3660);
  EXPECT_EQ(scene()->State(), State::TIMEUP);
  // The banner, then the defeat, the result and the area map.
  world->RunFrames(100);
  EXPECT_TRUE(scene()->timeup->activeSelf());
  RunToEnd();
  EXPECT_EQ(scene()->ResultMode(), Mode::Lose);
  EXPECT_EQ(game::SceneControl::nowScene(*world), Scene::SELECTAREA);
}

TEST_F(SceneBattleTest, TutorialNeverTimesUp) {
  PatchArea(1001, {{"limitTime", 60}});
  StartBattle(1001, true);
  world->RunFrames(3800);
  EXPECT_EQ(scene()->State(), State::CONTROLABLE);
  EXPECT_EQ(info()->TimeText(), "0");
}

TEST_F(SceneBattleTest, ClockStopsOnceWavesAreDoneAndNoEnemyIsRegistered) {
  StartBattle(1001);
  game::EnemyObject* enemy = RegisterEnemy();
  AllWavesAppeared();
  world->RunFrames(10);
  const int counted = scene()->ControllableCnt();
  EXPECT_GT(counted, 0);
  // A jewel still flies: not yet won, and the clock stands still.
  auto* jewels = game::BattleJewelManager::Instance(*world);
  auto* jewel = world->CreateObject("Jewel")->AddComponent<StepHook>();
  jewels->AddActive(jewel);
  game::BattleEnemyManager::Instance(*world)->RemoveEnemy(enemy);
  world->RunFrames(120);
  EXPECT_EQ(scene()->ControllableCnt(), counted);
  EXPECT_EQ(scene()->State(), State::CONTROLABLE);
  jewels->RemoveActive(jewel);
  world->RunFrames(1);
  EXPECT_EQ(scene()->State(), State::GAMEOVER);
}

TEST_F(SceneBattleTest, WinInTheRelayAreaGoesToTheEndingRelay) {
  StartBattle(Scene_Battle::kEndingRelayArea);
  AllWavesAppeared();
  RunToEnd();
  EXPECT_EQ(scene()->ResultMode(), Mode::Win);
  EXPECT_EQ(game::SceneControl::nowScene(*world), Scene::TOENDING);
}

TEST_F(SceneBattleTest, RetireInTheRelayAreaGoesToTheAreaMapWithoutAResult) {
  StartBattle(Scene_Battle::kEndingRelayArea);
  scene()->OnButtonPause();
  EXPECT_EQ(scene()->State(), State::PAUSE);
  EXPECT_EQ(world->time().time_scale, 0.0f);
  EXPECT_TRUE(scene()->pause->object().activeSelf());
  scene()->OnRetire();
  EXPECT_EQ(world->time().time_scale, 1.0f);
  EXPECT_EQ(scene()->State(), State::TOEND);
  RunToEnd();
  EXPECT_EQ(scene()->ResultMode(), Mode::None);
  EXPECT_EQ(game::BattleResultController::Instance(*world), nullptr);
  EXPECT_EQ(game::SceneControl::nowScene(*world), Scene::SELECTAREA);
}

// A retire from the pause panel writes nothing: the save file after the
// battle is the one before it, byte for byte.
TEST_F(SceneBattleTest, RetireLeavesTheSaveFileByteForByte) {
  auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  StartBattle(10101);
  const std::filesystem::path path = world->State<game::GlobalData>().SaveData.filepath();
  ASSERT_TRUE(std::filesystem::exists(path));
  const std::string before = read(path);
  world->RunFrames(300);  // enemies come and are fought for a while
  scene()->OnButtonPause();
  scene()->OnRetire();
  RunToEnd();
  EXPECT_EQ(game::SceneControl::nowScene(*world), Scene::SELECTAREA);
  EXPECT_EQ(read(path), before);
}

}  // namespace
