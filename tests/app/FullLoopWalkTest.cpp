#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FrameRunner.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/net/HttpClient.h"
#include "game/data/GlobalData.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/SceneControl.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

// The game World as the executable starts it, against the loopback game and
// content server on port 0 with a fresh data directory, driven by an input
// script through the executable's frame runner; between frames it waits for
// the transfers under way, as a headless run's frames do.
struct LoopWalk {
  LoopWalk() {
    tools::GameServer::Config config;
    config.resource_dir = TEST_RESOURCE_DIR;
    config.server_tree = TEST_SERVER_TREE_DIR;
    config.key_phrase = world->settings().GetString("master.key_phrase");
    config.iv_phrase = world->settings().GetString("master.iv_phrase");
    // The shipped start state: new accounts begin with stones and welcome presents.
    std::ifstream start(std::filesystem::path(TEST_FIXTURE_DIR) / ".." / ".." / "tools" / "game_server" /
                        "start_state.json");
    config.start_state = nlohmann::json::parse(start, nullptr, false);
    EXPECT_TRUE(config.start_state.is_object());
    server = std::make_unique<tools::GameServer>(config);
    EXPECT_TRUE(server->Start(0));
    net_test::UseServer(*world, *server);
    world->settings().Set("net.api_timeout", 5.0);
    world->settings().Set("net.download_connect_timeout", 5.0);
    world->settings().Set("net.download_timeout", 10.0);
  }
  bool Load(const std::filesystem::path& file) {
    std::string error;
    script = engine::InputScript::Load(file, error);
    EXPECT_TRUE(script) << error;
    if (!script) return false;
    script->ApplyScreen(engine::Input::Of(*world));
    runner = std::make_unique<app::FrameRunner>(*world, &*script);
    world->LoadSceneAsync(std::string(game::SceneControl::sceneName[0]));
    return true;
  }
  // Runs until the script's steps are done, it fails or the frames run out,
  // recording every scene that becomes current.
  bool Run(int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
      runner->Frame();
      engine::HttpClient& http = engine::HttpClient::Of(*world);
      if (http.ActiveCount() > 0) http.Wait(5);
      if (scenes.empty() || scenes.back() != world->CurrentSceneName())
        scenes.push_back(world->CurrentSceneName());
      if (script->Failed()) return false;
      if (script->StepsDone()) return true;
    }
    return false;
  }
  int Count(const std::string& path) const {
    int n = 0;
    for (const auto& line : server->Requests()) n += line.path == path;
    return n;
  }
  game::SaveData& save() { return world->State<game::GlobalData>().SaveData; }
  int Held(int item_id) { return game::PlayerItemManager::GetItemAmount(*world, item_id); }

  testing_support::GameWorld world;
  std::unique_ptr<tools::GameServer> server;
  std::optional<engine::InputScript> script;
  std::unique_ptr<app::FrameRunner> runner;
  std::vector<std::string> scenes;
};

// A new player, by one script of taps: the tutorial, the home with its
// story, presents, settings, a monster's detail in the dictionary and Fire
// Bomb put into the first card slot, back to the title and in again as a finished
// player, the shop with its story and a purchase for jewels and one for
// stones, and the area map with a battle given up.
TEST(FullLoopWalk, ANewPlayerWalksThroughEveryMenuScene) {
  LoopWalk walk;
  ASSERT_TRUE(walk.Load(std::filesystem::path(TEST_FIXTURE_DIR) / "walk" / "full_loop.json"));
  const bool done = walk.Run(60 * 2400);
  EXPECT_TRUE(done) << "at " << walk.world->CurrentSceneName();
  const std::vector<std::string> expected = {
      "Scene_Initialize",  "Scene_Title",        "Scene_TutorialTop", "Scene_Prologue",
      "Scene_TutorialTop", "Scene_Battle",       "Scene_TutorialTop", "Scene_TutorialGetTower",
      "Scene_TutorialTop", "Scene_TutorialTalk", "Scene_HomeMenu",    "Scene_Title",
      "Scene_HomeMenu",    "Scene_Shop",         "Scene_HomeMenu",    "Scene_SelectArea",
      "Scene_Battle",      "Scene_SelectArea",   "Scene_HomeMenu"};
  EXPECT_EQ(walk.scenes, expected);
  game::SaveData& save = walk.save();
  EXPECT_EQ(save.userData.tutorialState, game::TutorialState::Finished);
  EXPECT_EQ(save.eventTalkData.playedEventList, (std::vector<int>{1001, 2001, 3001}));
  EXPECT_FLOAT_EQ(save.configData.volumeBGM, 0.3f);
  ASSERT_TRUE(save.shopData.purchasedProducts.has_value());
  EXPECT_EQ(save.shopData.purchasedProducts->Find(603) ? *save.shopData.purchasedProducts->Find(603) : 0, 2);
  EXPECT_EQ(save.shopData.purchasedProducts->Find(101) ? *save.shopData.purchasedProducts->Find(101) : 0, 1);
  EXPECT_EQ(walk.Held(4101), 2);
  const auto& sets = save.playerEquipmentList.dataList;
  ASSERT_TRUE(sets.has_value() && !sets->empty());
  EXPECT_EQ(sets->front().m_TsukaimaMstId, 100);
  EXPECT_EQ(sets->front().m_BattleItemMstId1, 4002)
      << "Fire Bomb in the first slot, the battle left untouched";
  EXPECT_EQ(walk.world->State<game::GlobalData>().FreeCoin, 500);
  EXPECT_EQ(walk.Count("standard/check"), 2);
  EXPECT_EQ(walk.Count("standard/myaccount"), 1);
  EXPECT_EQ(walk.Count("user/info"), 1);
  EXPECT_EQ(walk.Count("present/receive"), 1);
  EXPECT_EQ(walk.Count("shop/buy"), 1);
  EXPECT_EQ(walk.Count("resource/master/list.json"), 2) << "the tutorial's downloads and the login";
  EXPECT_EQ(walk.Count("asset/info"), 2);
  EXPECT_GE(walk.Count("present/list"), 1);
  for (const auto& e : walk.world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
