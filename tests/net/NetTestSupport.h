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
#include "tests/support/TestWorld.h"
#include "tools/game_server/lib/GameServer.h"

namespace net_test {

// Seconds of the API time-out in these tests: short, so that a delay past it
// stays quick.
constexpr double kApiTimeout = 0.4;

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
  world.settings().Set("net.api_timeout", kApiTimeout);
  world.settings().Set("net.download_connect_timeout", kApiTimeout);
  world.settings().Set("net.download_timeout", kApiTimeout);
}

// Runs frames until pred holds, letting the transfers move between frames;
// false when it did not hold within limit_seconds of real time (a bound for
// a broken run, far above any time-out used here).
inline bool RunUntilNet(engine::World& world, const std::function<bool()>& pred, double limit_seconds = 5) {
  const auto start = std::chrono::steady_clock::now();
  while (!pred()) {
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limit_seconds)
      return false;
    world.RunFrames(1);
    engine::HttpClient::Of(world).Wait(5);
  }
  return true;
}

// True when no logged line holds any of the secrets.
inline bool LogHoldsNone(const engine::MemoryLogSink& log, const std::vector<std::string>& secrets) {
  for (const auto& e : log.Entries())
    for (const auto& s : secrets)
      if (!s.empty() && e.line.find(s) != std::string::npos) return false;
  return true;
}

}  // namespace net_test
