// save_tool: looks inside a player's save file, or writes a new game's save.
//
//   save_tool dump FILE [--resources DIR | --settings FILE] [--set key=value]... [--show-secrets]
//       Deciphers FILE and prints its records as JSON on stdout, as the game
//       reads them (before the version migrations). The file is never changed.
//       The account pass is printed as "***" unless --show-secrets is given.
//       Text that is not valid UTF-8 is printed with U+FFFD for each bad byte.
//   save_tool new FILE [--resources DIR | --settings FILE] [--set key=value]... [--force]
//       Writes a new game's save to FILE; an existing FILE is replaced only
//       with --force.
//
// The pass phrases come from the same settings as the game's: the resource
// tree's settings.json (--resources, which also gives the master tables for
// the item maxima; by default the game's built tree) with the user settings
// beside the save file, or one settings file (--settings), then each --set.
// They are never printed. Exit codes: 0 done, 1 failed (the reason on
// stderr), 2 a usage error.
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "game/GameSetup.h"
#include "game/KnownSettings.h"
#include "tools/save_tool/SaveToolCommands.h"

namespace fs = std::filesystem;

namespace {

using save_tool::kFailed;
using save_tool::kUsageError;
using save_tool::Options;

int Usage(const std::string& why) {
  if (!why.empty()) std::cerr << "save_tool: " << why << "\n";
  std::cerr
      << "usage: save_tool dump FILE [--resources DIR | --settings FILE] [--set key=value]... "
         "[--show-secrets]\n"
         "       save_tool new FILE [--resources DIR | --settings FILE] [--set key=value]... [--force]\n";
  return kUsageError;
}

std::optional<Options> Parse(int argc, char** argv, std::string& error) {
  Options o;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2) return error = "a command and a file are needed", std::nullopt;
  o.command = args[0];
  if (o.command != "dump" && o.command != "new")
    return error = "unknown command \"" + o.command + "\"", std::nullopt;
  std::error_code ec;
  o.file = fs::absolute(args[1], ec);
  if (ec) return error = "\"" + args[1] + "\": " + ec.message(), std::nullopt;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "--resources" && has_value) {
      o.resources = args[++i];
    } else if (a == "--settings" && has_value) {
      o.settings = args[++i];
    } else if (a == "--set" && has_value) {
      // As the game's command line: only a known setting, with a value of its kind.
      std::string why;
      std::optional<std::string> checked = game::CheckSettingOverride(args[++i], &why);
      if (!checked) return error = "--set: " + why, std::nullopt;
      o.overrides.push_back(std::move(*checked));
    } else if (a == "--force" && o.command == "new") {
      o.force = true;
    } else if (a == "--show-secrets" && o.command == "dump") {
      o.show_secrets = true;
    } else {
      return error = "unexpected argument \"" + a + "\"", std::nullopt;
    }
  }
  if (o.resources.has_value() && o.settings.has_value())
    return error = "give at most one of --resources DIR and --settings FILE", std::nullopt;
  // Neither: the game's own built resource tree.
  if (!o.resources && !o.settings) o.resources = fs::path(DEFAULT_RESOURCE_DIR);
  return o;
}

// A World whose persistent directory is the save file's, with the game's settings.
std::unique_ptr<engine::World> MakeWorld(const Options& o) {
  engine::WorldConfig config;
  config.resource_dir = o.resources ? *o.resources : o.settings->parent_path();
  config.persistent_dir = o.file.parent_path();
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  config.cache_dir = (ec ? o.file.parent_path() : temp) / "save_tool-cache";
  config.echo_log = true;
  auto world = std::make_unique<engine::World>(config);
  bool ok = true;
  if (o.resources) {
    ok = game::SetupGameWorld(*world, o.overrides);
  } else {
    std::string error;
    if (!world->settings().LoadFile(*o.settings, &error)) {
      std::cerr << "save_tool: settings: " << error << "\n";
      ok = false;
    }
    for (const auto& s : o.overrides) {
      if (!world->settings().ApplyOverride(s, &error)) {
        std::cerr << "save_tool: --set refused: " << error << "\n";
        ok = false;
      }
    }
  }
  if (!ok) return nullptr;
  return world;
}

}  // namespace

// Every failure ends with a message and exit code 1 (2 for a usage error);
// an exception from any part ends the same way, never as an abort.
int main(int argc, char** argv) {
  try {
    std::string error;
    const auto options = Parse(argc, argv, error);
    if (!options) return Usage(error);
    auto world = MakeWorld(*options);
    if (!world) return kFailed;
    return options->command == "dump" ? save_tool::Dump(*world, *options) : save_tool::New(*world, *options);
  } catch (const std::exception& e) {
    std::cerr << "save_tool: failed: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "save_tool: failed with an unknown error\n";
  }
  return kFailed;
}
