// game_server: the loopback game and content server for local play.
//
//   game_server [--port N] [--resources DIR] [--server-tree DIR] [--state FILE] [--start FILE]
//
// Listens on 127.0.0.1 (port 0 or none given: a free port) and prints
// "port N" on stdout once it answers. --resources is the built resource tree
// (its settings.json gives the master cipher's phrases; by default the
// game's built tree); --server-tree serves the content builder's server tree
// (the bundles under the asset base, "android", and its asset list as the
// answer of "asset/info"); --state keeps the server's state (read at start,
// written on each change); --start gives the start state when the state file
// does not exist yet. Each request is logged on stderr with passes masked.
// Runs until SIGINT or SIGTERM. Exit codes: 0 stopped, 1 failed, 2 usage.
#include <csignal>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/core/Settings.h"
#include "tools/game_server/lib/GameServer.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;  // set by the signal handler only
void OnSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  std::filesystem::path resources = DEFAULT_RESOURCE_DIR;
  std::filesystem::path state, start, server_tree;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "game_server: " << a << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--port") {
      try {
        port = std::stoi(next());
      } catch (...) {
        std::cerr << "game_server: --port needs a number\n";
        return 2;
      }
    } else if (a == "--resources") {
      resources = next();
    } else if (a == "--server-tree") {
      server_tree = next();
    } else if (a == "--state") {
      state = next();
    } else if (a == "--start") {
      start = next();
    } else {
      std::cerr << "usage: game_server [--port N] [--resources DIR] [--server-tree DIR] [--state FILE] "
                   "[--start FILE]\n";
      return 2;
    }
  }
  engine::Settings settings;
  std::string error;
  if (!settings.LoadFile(resources / "settings.json", &error)) {
    std::cerr << "game_server: settings: " << error << "\n";
    return 1;
  }
  tools::GameServer::Config config;
  config.resource_dir = resources;
  if (!server_tree.empty() && !std::filesystem::is_directory(server_tree)) {
    std::cerr << "game_server: server tree " << server_tree << " is no directory\n";
    return 1;
  }
  config.server_tree = server_tree;
  config.key_phrase = settings.GetString("master.key_phrase");
  config.iv_phrase = settings.GetString("master.iv_phrase");
  config.state_file = state;
  if (!start.empty()) {
    std::ifstream in(start);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) {
      std::cerr << "game_server: start state " << start << " is not a JSON object\n";
      return 1;
    }
    config.start_state = std::move(j);
  }
  tools::GameServer server(config);
  server.SetLogSink([](const std::string& line) { std::cerr << "game_server: " << line << std::endl; });
  if (!server.Start(port)) {
    std::cerr << "game_server: cannot listen on port " << port << "\n";
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::cout << "port " << server.Port() << std::endl;
  while (!g_stop) {
    timespec ts{0, 50'000'000};
    nanosleep(&ts, nullptr);
  }
  server.Stop();
  return 0;
}
