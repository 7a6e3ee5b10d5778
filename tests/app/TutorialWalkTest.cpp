#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FrameRunner.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Graphic.h"
#include "game/data/GlobalData.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/TsukaimaManager.h"
#include "game/frame/SceneControl.h"
#include "game/story/TsukaimaBattleTalk.h"
#include "game/story/TsukaimaBattleTalkFactory.h"
#include "tests/app/ScriptWalk.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/SignedUpAccount.h"

namespace {

using Walk = app_test::ScriptWalk;

// A new player's whole tutorial, from the title to the home menu, walked
// by the shipped script of taps on the screen.
TEST(TutorialWalk, ANewPlayerWalksFromTheTitleToTheHomeMenu) {
  Walk walk;
  ASSERT_TRUE(walk.Load(std::filesystem::path(TEST_FIXTURE_DIR) / "tutorial" / "new_player.json"));
  std::string balloon_line;
  bool won = false;
  const bool arrived = walk.RunTo("Scene_HomeMenu", 60 * 900, [&] {
    if (auto* f = game::TsukaimaBattleTalkFactory::Instance(*walk.world); f && !f->ActiveList().empty())
      if (const auto* b = f->ActiveList()[0].Get(); b && b->_Text.Get() && balloon_line.empty())
        balloon_line = b->_Text.Get()->text;
  });
  for (const auto& e : walk.world.log.Entries())
    won = won || e.line.find("area 1001 ends with result mode 1") != std::string::npos;
  EXPECT_TRUE(arrived) << "at " << walk.world->CurrentSceneName();
  const std::vector<std::string> expected = {
      "Scene_Initialize",  "Scene_Title",        "Scene_TutorialTop", "Scene_Prologue",
      "Scene_TutorialTop", "Scene_Battle",       "Scene_TutorialTop", "Scene_TutorialGetTower",
      "Scene_TutorialTop", "Scene_TutorialTalk", "Scene_HomeMenu"};
  EXPECT_EQ(walk.scenes, expected);
  EXPECT_EQ(balloon_line, "My first battle... I will do my best!");
  EXPECT_TRUE(won) << "the tutorial battle is won";
  game::SaveData& save = walk.save();
  EXPECT_EQ(save.userData.tutorialState, game::TutorialState::Finished);
  EXPECT_TRUE(game::TsukaimaManager::IsHaveTsukaima(*walk.world, 100));
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*walk.world, 5000), 1);
  EXPECT_EQ(save.eventTalkData.playedEventList, (std::vector<int>{1001}));
  EXPECT_GE(game::PlayerItemManager::GetItemAmount(*walk.world, game::PlayerItemManager::kJewelId), 500);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*walk.world, 4001), 3);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*walk.world, 1003), 1);
  EXPECT_EQ(walk.Count("resource/master/list.json"), 1);
  EXPECT_GE(walk.Count("asset/info"), 1);
  for (const auto& e : walk.world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

// A signed-up player left before the talk goes from the title through the
// dispatcher straight to the talk scene.
TEST(TutorialWalk, ASavedTalkStepResumesAtTheTalk) {
  Walk walk;
  ASSERT_TRUE(testing_support::SignUpOnServer(*walk.world));
  walk.save().userData.userName = std::string("SUMMONER");
  walk.save().userData.tutorialState = game::TutorialState::TalkTowerAndZazir;
  ASSERT_TRUE(walk.save().Save());
  ASSERT_TRUE(walk.Parse(R"({"screen": [720, 1280], "steps": [
      {"tap": "Title/UI/StartButton", "settle": 240}, {"scene": "Scene_TutorialTalk"}]})"));
  EXPECT_TRUE(walk.RunTo("Scene_TutorialTalk", 60 * 60));
  EXPECT_EQ(walk.scenes, (std::vector<std::string>{"Scene_Initialize", "Scene_Title", "Scene_TutorialTop",
                                                   "Scene_TutorialTalk"}));
}

}  // namespace
