#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/TsukaimaManager.h"
#include "game/frame/Fader.h"
#include "game/menus/TsukaimaGetViewTutorial.h"
#include "game/tutorial/Scene_TutorialGetTower.h"
#include "tests/support/TestWorld.h"
#include "tests/tutorial/TutorialTestWorld.h"

namespace {

using game::Fader;
using Scene = game::SceneControl::SCENE;

// Two taps on the familiar add its item once; its window shows the names
// once the scene's shutter is open; OK, 1 s, the shutter closes, and only
// then is the familiar granted, the talk step saved and the dispatcher
// asked for.
TEST(SceneTutorialGetTower, TheTappedFamiliarIsPresentedThenGranted) {
  tutorial_test::TutorialWorld w;
  w.save().userData.tutorialState = game::TutorialState::TowerGet;
  Fader::FadeOut(*w);  // the dispatcher's caller left it closed
  ASSERT_TRUE(w.Until([&] { return Fader::isFadeOutEnd(*w); }, 30));
  ASSERT_TRUE(w.Enter(Scene::TUTORIAL_GET_TOWER));
  ASSERT_TRUE(w.Until([&] { return Fader::Mode(*w) == Fader::MODE::FADEIN_COMPLETE; }, 30)) << "opened";
  engine::SceneObject* familiar = w->Find("TutorialGetTower/Tsukaima");
  ASSERT_NE(familiar, nullptr);
  w.Tap(*familiar);
  w.Tap(*familiar);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, 5000), 1);
  game::TsukaimaGetViewTutorial* view = nullptr;
  ASSERT_TRUE(
      w.Until([&] { return (view = w.Find<game::TsukaimaGetViewTutorial>("TsukaimaGetTutorial")); }, 30));
  EXPECT_EQ(view->object().Find("Panel/Name")->GetComponent<engine::Text>()->text, "Tower");
  EXPECT_EQ(view->object().Find("Panel/SecondName")->GetComponent<engine::Text>()->text,
            "The Little Watchtower");
  EXPECT_FLOAT_EQ(view->FirstWait(), 1);
  w.Frames(90);
  EXPECT_FALSE(game::TsukaimaManager::IsHaveTsukaima(*w, 100)) << "not before the window ends";
  w.Tap(*view->object().Find("Panel/OKButton"));
  Fader::MODE mode_at_grant = Fader::MODE::STANDBY;
  ASSERT_TRUE(w.Until(
      [&] {
        if (game::TsukaimaManager::IsHaveTsukaima(*w, 100)) {
          mode_at_grant = Fader::Mode(*w);
          return true;
        }
        return false;
      },
      200));
  EXPECT_EQ(mode_at_grant, Fader::MODE::FADEOUT_COMPLETE);
  ASSERT_TRUE(w.UntilRequested(Scene::TUTORIAL_TOP, 5));
  EXPECT_EQ(w.save().userData.tutorialState, game::TutorialState::TalkTowerAndZazir);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, 5000), 1);
  EXPECT_EQ(w.world.log.Errors(), 0);
}

}  // namespace

namespace {

using Scene = game::SceneControl::SCENE;

// A window that arrives without its view is destroyed, grants nothing and
// the chain still goes on with the talk step saved (the home presents the
// familiar later).
TEST(SceneTutorialGetTower, AWindowWithoutItsViewGrantsNothingAndStillSavesTheTalkStep) {
  testing_support::TempDir dir;
  const std::filesystem::path res = dir.path() / "res";
  std::filesystem::copy(TEST_RESOURCE_DIR, res, std::filesystem::copy_options::recursive);
  std::ofstream(res / "Prefabs" / "Dialogs" / "TsukaimaGetTutorial.json")
      << R"({"name": "TsukaimaGetTutorial", "components": [{"type": "RectTransform"}]})";
  testing_support::GameWorld world(res);
  ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world));
  world->State<game::GlobalData>().SaveData.userData.tutorialState = game::TutorialState::TowerGet;
  game::SceneControl::SetNowScene(*world, Scene::TUTORIAL_GET_TOWER);
  ASSERT_TRUE(world->RunUntil([&] { return world->CurrentSceneName() == "Scene_TutorialGetTower"; }, 30));
  world->RunFrames(20);
  world->Find("TutorialGetTower/Tsukaima")->GetComponent<engine::Button>()->Click();  // the player's tap
  ASSERT_TRUE(
      world->RunUntil([&] { return game::SceneControl::nowScene(*world) == Scene::TUTORIAL_TOP; }, 120));
  EXPECT_FALSE(game::TsukaimaManager::IsHaveTsukaima(*world, 100));
  EXPECT_EQ(world->State<game::GlobalData>().SaveData.userData.tutorialState,
            game::TutorialState::TalkTowerAndZazir);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*world, 5000), 1);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "has no TsukaimaGetViewTutorial"));
  world->RunFrames(1);
  EXPECT_EQ(world->Find("TsukaimaGetTutorial"), nullptr) << "destroyed";
}

}  // namespace
