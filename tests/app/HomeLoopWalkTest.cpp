#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FrameRunner.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/net/HttpClient.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/GlobalData.h"
#include "game/data/MenuGameData.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/SceneControl.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

// A new player's whole loop, driven by the shipped script of taps through
// the executable's frame runner against the loopback game and content
// server (its shipped start state: the welcome presents and stones): the
// tutorial, the home and its first story group, the present box, the
// settings, the quest and world menu, the area map, a battle lost with the
// continue declined, its result, the area map again and the home.
TEST(HomeLoopWalk, ANewPlayerGoesFromTheTitleThroughTheHomeToABattleAndBack) {
  testing_support::GameWorld world;
  tools::GameServer::Config config;
  config.resource_dir = TEST_RESOURCE_DIR;
  config.server_tree = TEST_SERVER_TREE_DIR;
  config.key_phrase = world->settings().GetString("master.key_phrase");
  config.iv_phrase = world->settings().GetString("master.iv_phrase");
  std::ifstream start(std::string(TEST_CONTENT_DIR) + "/../tools/game_server/start_state.json");
  config.start_state = nlohmann::json::parse(start);
  tools::GameServer server(config);
  ASSERT_TRUE(server.Start(0));
  net_test::UseServer(*world, server);
  world->settings().Set("net.download_timeout", 10.0);

  std::string error;
  auto script = engine::InputScript::Load(
      std::filesystem::path(TEST_FIXTURE_DIR) / "home" / "new_player_to_area_map.json", error);
  ASSERT_TRUE(script) << error;
  script->ApplyScreen(engine::Input::Of(*world));
  app::FrameRunner runner(*world, &*script);
  world->LoadSceneAsync(std::string(game::SceneControl::sceneName[0]));

  std::vector<std::string> scenes;
  std::vector<int> battle_areas, map_worlds;
  bool continue_offered = false;
  int result_mode = -1;
  std::optional<std::vector<int>> played_at_home;
  float bgm_saved = -1;
  bool done = false;
  for (int i = 0; i < 60 * 1500 && !done; ++i) {
    runner.Frame();
    engine::HttpClient& http = engine::HttpClient::Of(*world);
    if (http.ActiveCount() > 0) http.Wait(5);
    const std::string now = world->CurrentSceneName();
    if (scenes.empty() || scenes.back() != now) {
      scenes.push_back(now);
      if (now == "Scene_SelectArea")
        map_worlds.push_back(game::MenuGameData::Instance(*world).SelectedWorldID);
    }
    if (const game::Scene_Battle* b = game::Scene_Battle::Instance(*world)) {
      if (b->MstArea() != nullptr && (battle_areas.empty() || battle_areas.back() != b->MstArea()->mst_id))
        battle_areas.push_back(b->MstArea()->mst_id);
      continue_offered = continue_offered || world->Find("BattleContinue") != nullptr;
      if (b->ResultMode() != game::BattleResultController::Mode::None)
        result_mode = static_cast<int>(b->ResultMode());
    }
    auto& save = world->State<game::GlobalData>().SaveData;
    if (now == "Scene_HomeMenu" && !played_at_home && scenes.size() > 1 &&
        game::ListOrEmpty(save.eventTalkData.playedEventList).size() >= 2)
      played_at_home = std::vector<int>(game::ListOrEmpty(save.eventTalkData.playedEventList).begin(),
                                        game::ListOrEmpty(save.eventTalkData.playedEventList).end());
    if (now == "Scene_Battle") bgm_saved = save.configData.volumeBGM;
    ASSERT_FALSE(script->Failed()) << "at " << now;
    done = script->StepsDone() && now == "Scene_HomeMenu";
  }
  EXPECT_TRUE(done) << "at " << world->CurrentSceneName();
  const std::vector<std::string> tail = {"Scene_TutorialTalk", "Scene_HomeMenu",   "Scene_SelectArea",
                                         "Scene_Battle",       "Scene_SelectArea", "Scene_HomeMenu"};
  ASSERT_GE(scenes.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(scenes.end() - static_cast<long>(tail.size()), scenes.end()), tail);
  EXPECT_EQ(played_at_home, (std::vector<int>{1001, 2001}));
  EXPECT_EQ(map_worlds, (std::vector<int>{10100, 10100}));
  EXPECT_EQ(battle_areas, (std::vector<int>{1001, 10101}));
  EXPECT_TRUE(continue_offered);
  EXPECT_EQ(result_mode, static_cast<int>(game::BattleResultController::Mode::Lose));
  EXPECT_EQ(game::MenuGameData::Instance(*world).SelectedAreaID, 10101);
  EXPECT_NEAR(bgm_saved, 0.3f, 1e-6);

  game::SaveData& save = world->State<game::GlobalData>().SaveData;
  EXPECT_GE(game::PlayerItemManager::GetItemAmount(*world, game::PlayerItemManager::kExpOrbId), 2000);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*world, 2001), 10);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*world, 4002), 3);
  const nlohmann::json account = server.StateCopy()["accounts"].begin().value();
  std::vector<int> received_items;
  for (const auto& p : game::ListOrEmpty(save.presentReceivedTmpData.presentList))
    for (const auto& sp : account["presents"])
      if (sp["present_id"] == p.present_id && sp["present_type"] == p.present_type)
        received_items.push_back(sp["item_id"].get<int>());
  EXPECT_EQ(received_items, (std::vector<int>{1004, 2001, 4002})) << "the stones present is not recorded";
  EXPECT_EQ(account["free_stone_count"], 600) << "500 to begin with, 100 received";
  for (const auto& e : world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
