#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/ui/Selectable.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/hud/BattleAreaInfoView.h"
#include "game/battle/hud/BattlePopup.h"
#include "game/battle/hud/BattlePopupManager.h"
#include "game/battle/pickups/BattleJewelManager.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/BattleContinueController.h"
#include "game/battle/scene/BattleState.h"
#include "game/battle/scene/PauseDialog.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterAccess.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTableManager.h"
#include "game/frame/Fader.h"
#include "game/frame/SceneControl.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/Dialog_YesNo.h"
#include "game/frame/sound/ActiveSoundGame.h"
#include "game/frame/sound/Snd.h"
#include "game/menus/Scene_ToEnding.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/HoldWaves.h"
#include "tests/support/game/ResultTap.h"

using game::Scene_Battle;
using State = game::Scene_Battle::STATE;
using Scene = game::SceneControl::SCENE;
using Mode = game::BattleResultController::Mode;

namespace {

// Runs a callback in its fixed step, after the battle scene's own (it is
// created later), as an enemy's last step would.
class StepHook : public engine::Component {
 public:
  std::function<void()> on_step;
  void FixedUpdate() override {
    if (on_step) on_step();
  }
};

// A battle of one demo area on the built resources, started as the game
// executable's --battle flag starts it: the initial scene's first frame
// (master tables, persistent services), then the battle scene by the scene
// control.
class SceneBattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world));
    ASSERT_NE(bundles.SetLoaderList(), nullptr);  // the relay area is bundle-only
  }

  // Replaces fields of an area's row (the rest as in the demo data).
  void PatchArea(int area_id, const nlohmann::json& patch) {
    std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/MstArea.json");
    nlohmann::json rows = nlohmann::json::parse(in);
    for (auto& r : rows)
      if (r["mst_id"] == area_id) r.update(patch);
    ASSERT_TRUE(world->State<game::MasterTables>().SetMaster("MstArea", rows.dump()));
  }

  // Starts the battle of the area and runs it to CONTROLABLE.
  void StartBattle(int area_id, bool tutorial = false) {
    ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*world, area_id));
    game::MenuGameData::Instance(*world).IsTutorial = tutorial;
    ASSERT_TRUE(world->RunUntil([&] { return scene() && scene()->State() == State::CONTROLABLE; }, 600))
        << "state " << (scene() ? static_cast<int>(scene()->State()) : -1);
  }

  Scene_Battle* scene() { return Scene_Battle::Instance(*world); }
  game::BattleAreaInfoView* info() { return scene()->area_info_view.Get(); }
  game::BattleTsukaimaObject* familiar() { return scene()->GetCurrentPlayer()->TsukaimaObject(); }
  game::EnemyTableManager* table() { return game::EnemyTableManager::Instance(*world); }
  // Every wave row has opened its portal.
  void AllWavesAppeared() {
    for (const auto& row : table()->Table()) table()->MarkCreated(row.mst_id);
  }
  game::EnemyObject* RegisterEnemy() {
    auto* e = world->CreateObject("Enemy")->AddComponent<game::EnemyObject>();
    game::BattleEnemyManager::Instance(*world)->AddEnemy(e);
    return e;
  }
  // Runs frames until the battle has chosen its next scene.
  // (The scene control then loads the next scene on a later frame.)
  void RunToEnd() {
    ASSERT_TRUE(world->RunUntil(
        [&] {
          testing_support::TapResultWindow(*world);  // a player taps through the result
          return scene() != nullptr && scene()->State() == State::END;
        },
        2000));
  }

  testing_support::GameWorld world;
  testing_support::BundleFixture bundles{*world};
};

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

// The pause panel as the player reaches it: the pause button, back, and the
// retire confirmation, whose no keeps the battle paused and whose yes leaves.
TEST_F(SceneBattleTest, PausePanelButtonsReachTheBattle) {
  StartBattle(1001);
  auto click = [&](const char* path) {
    engine::SceneObject* o = world->Find(path);
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<engine::Button>()->Click();
  };
  engine::SceneObject* panel = &scene()->pause->object();
  click("Battle/UI/Controls/PauseButton");
  EXPECT_EQ(scene()->State(), State::PAUSE);
  EXPECT_TRUE(panel->activeSelf());
  click("Battle/UI/PauseDialog/Board/ButtonBack");
  EXPECT_EQ(scene()->State(), State::CONTROLABLE);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(world->time().time_scale, 1.0f);

  // Answers the open confirmation once it takes answers (time stands still).
  auto answer = [&](bool yes) {
    game::DialogRoot* host = game::DialogRoot::Instance(*world);
    game::Dialog_YesNo* dialog = host->object().GetComponentInChildren<game::Dialog_YesNo>();
    ASSERT_NE(dialog, nullptr);
    engine::Ref<game::Dialog_YesNo> ref(dialog);
    ASSERT_TRUE(world->RunUntil(
        [&] {
          if (ref) ref->OnButtonResult(yes);
          return host->OpenCount() == 0;
        },
        300));
  };
  click("Battle/UI/Controls/PauseButton");
  click("Battle/UI/PauseDialog/Board/ButtonRetire");
  answer(false);
  EXPECT_EQ(scene()->State(), State::PAUSE);
  click("Battle/UI/PauseDialog/Board/ButtonRetire");
  answer(true);
  EXPECT_EQ(scene()->State(), State::TOEND);
  EXPECT_EQ(world->time().time_scale, 1.0f);
  RunToEnd();
  EXPECT_EQ(scene()->ResultMode(), Mode::None);
  EXPECT_EQ(game::SceneControl::nowScene(*world), Scene::SELECTAREA);
  EXPECT_EQ(world.log.Errors(), 0);
}

// ---- The battle state every actor reads ----------------------------------------

// A battle-only effect sound (the enemy-appear sound on the environmental
// channel, at once), disabled until a test enables it.
game::ActiveSoundGame* AddBattleSound(engine::World& world) {
  engine::SceneObject* o = world.CreateObject("EffectSound");
  o->SetActive(false);
  auto* sound = o->AddComponent<game::ActiveSoundGame>();
  sound->sound_id = 1007;
  sound->channel = game::Snd::CH::ENVIRONMENTAL;
  return sound;
}

int EnvironmentalPlays(engine::World& world) {
  return game::Snd::Instance(world)->Player(game::Snd::CH::ENVIRONMENTAL).source()->PlayCount();
}

TEST_F(SceneBattleTest, BattleStateFollowsThePauseAndEndsWithTheScene) {
  const game::BattleState& published = world->State<game::BattleState>();
  StartBattle(1001);
  EXPECT_TRUE(published.IsControlable());
  scene()->OnButtonPause();
  EXPECT_EQ(published.state, State::PAUSE);
  EXPECT_EQ(published.time_scale, 0.0f);
  scene()->OnRetire();
  EXPECT_EQ(published.state, State::TOEND);
  EXPECT_EQ(published.time_scale, 1.0f);
  RunToEnd();
  ASSERT_TRUE(world->RunUntil([&] { return scene() == nullptr; }, 300));
  EXPECT_EQ(published.state, State::INIT);
  EXPECT_FALSE(published.IsControlable());
}

TEST_F(SceneBattleTest, DefeatPublishesItsSlowMotion) {
  const game::BattleState& published = world->State<game::BattleState>();
  StartBattle(1001);
  familiar()->Dead();
  EXPECT_EQ(published.state, State::GAMEOVER);
  world->RunFrames(2);
  EXPECT_EQ(published.time_scale, 0.25f);
  ASSERT_TRUE(world->RunUntil([&] { return published.state == State::RESULT; }, 600));
  EXPECT_EQ(published.time_scale, 1.0f);
}

TEST_F(SceneBattleTest, BattleOnlySoundPlaysOnceWhenEnabledInTheControlableBattle) {
  StartBattle(1001);
  game::ActiveSoundGame* sound = AddBattleSound(*world);
  const int before = EnvironmentalPlays(*world);
  sound->object().SetActive(true);
  world->RunFrames(30);
  EXPECT_EQ(EnvironmentalPlays(*world), before + 1);
}

// Enabled while the start banner shows, and again in the area map after the
// battle: silent both times.
TEST_F(SceneBattleTest, BattleOnlySoundStaysSilentBeforeTheBattleIsControlableAndAfterIt) {
  ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*world, 1001));
  ASSERT_TRUE(world->RunUntil([&] { return scene() && scene()->State() == State::GAMESTART; }, 600));
  const int before = EnvironmentalPlays(*world);
  AddBattleSound(*world)->object().SetActive(true);
  world->RunFrames(30);
  EXPECT_EQ(EnvironmentalPlays(*world), before) << "start banner";

  ASSERT_TRUE(world->RunUntil([&] { return scene()->State() == State::CONTROLABLE; }, 600));
  scene()->OnButtonPause();
  scene()->OnRetire();
  RunToEnd();
  ASSERT_TRUE(world->RunUntil([&] { return world->CurrentSceneName() == "Scene_SelectArea"; }, 300));
  AddBattleSound(*world)->object().SetActive(true);
  world->RunFrames(30);
  EXPECT_EQ(EnvironmentalPlays(*world), before) << "area map";
}

}  // namespace
