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
#include "tests/net/NetTestSupport.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/SignedUpAccount.h"

namespace {

// The game World as the executable starts it, against the loopback game and
// content server on port 0, driven by an input script through the
// executable's frame runner. Between frames it waits briefly for the
// transfers under way, as a headless run's frames do, so that a screen's
// network answer arrives within the frames the script allows for it.
struct Walk {
  Walk() {
    tools::GameServer::Config config;
    config.resource_dir = TEST_RESOURCE_DIR;
    config.server_tree = TEST_SERVER_TREE_DIR;
    config.key_phrase = world->settings().GetString("master.key_phrase");
    config.iv_phrase = world->settings().GetString("master.iv_phrase");
    server = std::make_unique<tools::GameServer>(config);
    EXPECT_TRUE(server->Start(0));
    net_test::UseServer(*world, *server);
    // A walk's answers come from a loaded machine too: time-outs of a real run.
    world->settings().Set("net.api_timeout", 5.0);
    world->settings().Set("net.download_connect_timeout", 5.0);
    world->settings().Set("net.download_timeout", 10.0);
  }

  bool Load(const std::filesystem::path& file) {
    std::string error;
    script = engine::InputScript::Load(file, error);
    EXPECT_TRUE(script) << error;
    return Ready();
  }
  bool Parse(const std::string& text) {
    std::string error;
    script = engine::InputScript::Parse(text, error);
    EXPECT_TRUE(script) << error;
    return Ready();
  }
  bool Ready() {
    if (!script) return false;
    script->ApplyScreen(engine::Input::Of(*world));
    runner = std::make_unique<app::FrameRunner>(*world, &*script);
    world->LoadSceneAsync(std::string(game::SceneControl::sceneName[0]));
    return true;
  }

  // Runs frames until the scene is current with the script's steps done, the
  // script fails or the frames run out; the scenes passed are recorded.
  bool RunTo(const std::string& last, int max_frames, const std::function<void()>& each = {}) {
    for (int i = 0; i < max_frames; ++i) {
      runner->Frame();
      engine::HttpClient& http = engine::HttpClient::Of(*world);
      if (http.ActiveCount() > 0) http.Wait(5);
      if (scenes.empty() || scenes.back() != world->CurrentSceneName())
        scenes.push_back(world->CurrentSceneName());
      if (each) each();
      if (script->Failed()) return false;
      if (world->CurrentSceneName() == last && script->StepsDone()) return true;
    }
    return false;
  }

  game::SaveData& save() { return world->State<game::GlobalData>().SaveData; }
  int Count(const std::string& path) const {
    int n = 0;
    for (const auto& line : server->Requests()) n += line.path == path;
    return n;
  }

  testing_support::GameWorld world;
  std::unique_ptr<tools::GameServer> server;
  std::optional<engine::InputScript> script;
  std::unique_ptr<app::FrameRunner> runner;
  std::vector<std::string> scenes;
};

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
