#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
#include "game/data/GlobalData.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/SceneControl.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/TestWorld.h"

namespace app_test {

// The game World as the executable starts it, against the loopback game and
// content server on port 0 with a fresh data directory, driven by an input
// script through the executable's frame runner. Between frames it waits
// briefly for the transfers under way, as a headless run's frames do, so
// that a screen's network answer arrives within the frames the script
// allows for it. With the shipped start state new accounts begin with
// stones and the welcome presents.
struct ScriptWalk {
  enum class Start { Empty, Shipped };

  explicit ScriptWalk(Start start = Start::Empty) {
    tools::GameServer::Config config;
    config.resource_dir = TEST_RESOURCE_DIR;
    config.server_tree = TEST_SERVER_TREE_DIR;
    config.key_phrase = world->settings().GetString("master.key_phrase");
    config.iv_phrase = world->settings().GetString("master.iv_phrase");
    if (start == Start::Shipped) {
      std::ifstream in(std::filesystem::path(TEST_FIXTURE_DIR) / ".." / ".." / "tools" / "game_server" /
                       "start_state.json");
      config.start_state = nlohmann::json::parse(in, nullptr, false);
      EXPECT_TRUE(config.start_state.is_object());
    }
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

  // Runs frames until the script's steps are done (and, when `last` is not
  // empty, that scene is current), the script fails or the frames run out;
  // every scene that becomes current is recorded, and `each` runs after
  // every frame.
  bool RunTo(const std::string& last, int max_frames, const std::function<void()>& each = {}) {
    for (int i = 0; i < max_frames; ++i) {
      runner->Frame();
      engine::HttpClient& http = engine::HttpClient::Of(*world);
      if (http.ActiveCount() > 0) http.Wait(5);
      if (scenes.empty() || scenes.back() != world->CurrentSceneName())
        scenes.push_back(world->CurrentSceneName());
      if (each) each();
      if (script->Failed()) return false;
      if ((last.empty() || world->CurrentSceneName() == last) && script->StepsDone()) return true;
    }
    return false;
  }
  bool Run(int max_frames) { return RunTo({}, max_frames); }

  // How many requests of the path the server has had.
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

 private:
  bool Ready() {
    if (!script) return false;
    script->ApplyScreen(engine::Input::Of(*world));
    runner = std::make_unique<app::FrameRunner>(*world, &*script);
    world->LoadSceneAsync(std::string(game::SceneControl::sceneName[0]));
    return true;
  }
};

}  // namespace app_test
