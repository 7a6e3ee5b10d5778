#pragma once
// The save tool's command line, as parsed, and its two commands.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace save_tool {

constexpr int kUsageError = 2;
constexpr int kFailed = 1;

struct Options {
  std::string command;
  std::filesystem::path file;
  std::optional<std::filesystem::path> resources;
  std::optional<std::filesystem::path> settings;
  std::vector<std::string> overrides;
  bool force = false;
  bool show_secrets = false;
};

// "dump": prints the file's records as JSON on stdout; 0, or kFailed with the
// reason on stderr.
int Dump(engine::World& world, const Options& o);

// "new": writes a new game's save to the file (an existing one only with
// --force); 0, or kFailed with the reason on stderr or in the log.
int New(engine::World& world, const Options& o);

}  // namespace save_tool
