#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "game/GameSetup.h"
#include "tests/net/NetWait.h"
#include "tests/support/TestWorld.h"
#include "tools/game_server/lib/GameServer.h"

namespace net_test {

// Seconds of the API and download time-outs in these tests: long enough that
// a loaded machine (sanitizers, parallel builds) never meets them by chance.
constexpr double kApiTimeout = 5.0;
// The time-outs of the tests of the time-out itself (UseShortTimeouts), and a
// scripted server delay that outlasts them.
constexpr double kShortTimeout = 1.0;
constexpr double kPastTimeOut = kShortTimeout + 0.5;

// Sets the World's API and download time-outs.
inline void UseTimeouts(engine::World& world, double seconds) {
  world.settings().Set("net.api_timeout", seconds);
  world.settings().Set("net.download_connect_timeout", seconds);
  world.settings().Set("net.download_timeout", seconds);
}
// For a test of the time-out itself: a delay of kPastTimeOut outlasts them.
inline void UseShortTimeouts(engine::World& world) { UseTimeouts(world, kShortTimeout); }

// The loopback server over the built resource tree with the game's cipher.
inline std::unique_ptr<tools::GameServer> StartServer(engine::World& world, nlohmann::json start = {}) {
  tools::GameServer::Config config;
  config.resource_dir = TEST_RESOURCE_DIR;
  config.key_phrase = world.settings().GetString("master.key_phrase");
  config.iv_phrase = world.settings().GetString("master.iv_phrase");
  if (start.is_object()) config.start_state = std::move(start);
  auto server = std::make_unique<tools::GameServer>(config);
  if (!server->Start(0)) return nullptr;
  return server;
}

// Points the World's game and content addresses at the server.
inline void UseServer(engine::World& world, const tools::GameServer& server) {
  world.settings().Set("url.api", server.BaseUrl());
  world.settings().Set("url.resource", server.BaseUrl());
  world.settings().Set(engine::HttpClient::kAllowLoopbackHttpSetting, true);
  UseTimeouts(world, kApiTimeout);
}

// True when no logged line holds any of the secrets.
inline bool LogHoldsNone(const engine::MemoryLogSink& log, const std::vector<std::string>& secrets) {
  for (const auto& e : log.Entries())
    for (const auto& s : secrets)
      if (!s.empty() && e.line.find(s) != std::string::npos) return false;
  return true;
}

}  // namespace net_test
