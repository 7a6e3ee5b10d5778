// game_server: the loopback game and content server for local play.
//
//   game_server [--port N] [--resources DIR] [--server-tree DIR] [--state FILE] [--start FILE]
//
// Listens on 127.0.0.1 (no --port: a free port) and prints
// "port N" on stdout once it answers. --resources is the built resource tree
// (its settings.json gives the master cipher's phrases; by default the
// game's built tree); --server-tree serves the content builder's server tree
// (the bundles under the asset base, "android", and its asset list as the
// answer of "asset/info"); --state keeps the server's state (read at start,
// written on each change); --start gives the start state when the state file
// does not exist yet. Each request is logged on stderr with passes masked.
// Runs until SIGINT or SIGTERM. Exit codes: 0 stopped, 1 failed, 2 usage
// (an unknown argument, a missing value, a port outside 1-65535 or with
// other characters than digits, a start file that is no JSON object, a
// server tree that is no directory, a state path that is a directory).
#include <csignal>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "engine/core/Settings.h"
#include "tools/game_server/lib/GameServer.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;  // set by the signal handler only
void OnSignal(int) { g_stop = 1; }

// A port from 1 to 65535 written in decimal digits alone.
bool ParsePort(const std::string& text, int& port) {
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  port = value;
  return true;
}

// A start-state file: a JSON object, or a message naming what is wrong.
bool ReadStart(const std::filesystem::path& file, nlohmann::json& out, std::string& why) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return why = "is no file", false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return why = "cannot be read", false;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return why = "is not a JSON object", false;
  out = std::move(j);
  return true;
}

constexpr const char* kUsage =
    "usage: game_server [--port N] [--resources DIR] [--server-tree DIR] [--state FILE] [--start FILE]\n";

int Run(int argc, char** argv) {
  int port = 0;
  std::filesystem::path resources = DEFAULT_RESOURCE_DIR;
  std::filesystem::path state, start, server_tree;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool takes_value =
        a == "--port" || a == "--resources" || a == "--server-tree" || a == "--state" || a == "--start";
    if (!takes_value) {
      std::cerr << "game_server: unknown argument \"" << a << "\"\n" << kUsage;
      return 2;
    }
    if (i + 1 >= argc) {
      std::cerr << "game_server: " << a << " needs a value\n" << kUsage;
      return 2;
    }
    const std::string value = argv[++i];
    if (a == "--port") {
      if (!ParsePort(value, port)) {
        std::cerr << "game_server: --port takes a port from 1 to 65535, not \"" << value << "\"\n";
        return 2;
      }
    } else if (value.empty()) {
      std::cerr << "game_server: " << a << " needs a value\n";
      return 2;
    } else if (a == "--resources") {
      resources = value;
    } else if (a == "--server-tree") {
      server_tree = value;
    } else if (a == "--state") {
      state = value;
    } else {
      start = value;
    }
  }
  std::error_code ec;
  if (!state.empty() && std::filesystem::is_directory(state, ec)) {
    std::cerr << "game_server: state file " << state << " is a directory\n";
    return 2;
  }
  engine::Settings settings;
  std::string error;
  if (!settings.LoadFile(resources / "settings.json", &error)) {
    std::cerr << "game_server: settings: " << error << "\n";
    return 1;
  }
  tools::GameServer::Config config;
  config.resource_dir = resources;
  if (!server_tree.empty() && !std::filesystem::is_directory(server_tree, ec)) {
    std::cerr << "game_server: server tree " << server_tree << " is no directory\n";
    return 2;
  }
  config.server_tree = server_tree;
  config.key_phrase = settings.GetString("master.key_phrase");
  config.iv_phrase = settings.GetString("master.iv_phrase");
  config.state_file = state;
  if (!start.empty()) {
    std::string why;
    if (!ReadStart(start, config.start_state, why)) {
      std::cerr << "game_server: start state " << start << " " << why << "\n";
      return 2;
    }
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

}  // namespace

int main(int argc, char** argv) {
  // Whatever escapes (a file system or library fault) ends with its message,
  // never an abort.
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "game_server: " << e.what() << "\n";
    return 1;
  }
}
