// The game executable: headless by default.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/FrameRunner.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "game/GameSetup.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/MasterTables.h"
#include "game/frame/SceneControl.h"

#ifndef DEFAULT_RESOURCE_DIR
#define DEFAULT_RESOURCE_DIR "res"
#endif

namespace {

struct Options {
  long frames = -1;
  double seconds = 5.0;
  bool realtime = false;
  std::uint64_t seed = 0;
  std::vector<std::string> overrides;
  std::string data_dir;
  std::string resource_dir = DEFAULT_RESOURCE_DIR;
  int battle_area = 0;       // --battle: start straight in this area's battle
  std::string input_script;  // --input: touches by frame for a headless run
};

void Usage() {
  std::cerr << "usage: touchgame [--frames N] [--seconds S] [--realtime] [--seed N] [--set key=value]...\n"
               "                 [--data-dir DIR] [--resources DIR] [--battle AREA_ID]\n"
               "                 [--input SCRIPT.json]\n";
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::cerr << a << " needs " << what << "\n";
        return nullptr;
      }
      return argv[++i];
    };
    try {
      if (a == "--frames") {
        const char* v = next("a frame count");
        if (!v) return false;
        o.frames = std::stol(v);
      } else if (a == "--seconds") {
        const char* v = next("seconds");
        if (!v) return false;
        o.seconds = std::stod(v);
      } else if (a == "--realtime") {
        o.realtime = true;
      } else if (a == "--seed") {
        const char* v = next("a seed");
        if (!v) return false;
        o.seed = std::stoull(v);
      } else if (a == "--set") {
        const char* v = next("key=value");
        if (!v) return false;
        o.overrides.emplace_back(v);
      } else if (a == "--data-dir") {
        const char* v = next("a directory");
        if (!v) return false;
        o.data_dir = v;
      } else if (a == "--resources") {
        const char* v = next("a directory");
        if (!v) return false;
        o.resource_dir = v;
      } else if (a == "--battle") {
        const char* v = next("an area id");
        if (!v) return false;
        o.battle_area = std::stoi(v);
      } else if (a == "--input") {
        const char* v = next("an input script");
        if (!v) return false;
        o.input_script = v;
      } else if (a == "--help" || a == "-h") {
        Usage();
        std::exit(0);
      } else {
        std::cerr << "unknown flag " << a << "\n";
        return false;
      }
    } catch (const std::exception&) {
      std::cerr << "bad value for " << a << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!Parse(argc, argv, opt)) {
    Usage();
    return 2;
  }
  const app::Pacing pacing = opt.realtime ? app::Pacing::Realtime : app::Pacing::Headless;
  engine::WorldConfig config;
  config.resource_dir = opt.resource_dir;
  config.seed = opt.seed;
  config.manual_wall_clock = app::UsesManualWallClock(pacing);
  if (!opt.data_dir.empty()) {
    config.persistent_dir = std::filesystem::path(opt.data_dir) / "data";
    config.cache_dir = std::filesystem::path(opt.data_dir) / "cache";
  }
  engine::World world(config);
  game::SetupGameWorld(world, opt.overrides);
  if (pacing == app::Pacing::Realtime) world.time().max_fixed_steps_per_frame = 5;

  // Touches by frame: each frame's touches are injected before it runs.
  std::optional<engine::InputScript> script;
  if (!opt.input_script.empty()) {
    std::string error;
    script = engine::InputScript::Load(opt.input_script, error);
    if (!script) {
      std::cerr << "input script: " << error << "\n";
      return 2;
    }
    script->ApplyScreen(engine::Input::Of(world));
  }

  app::FrameRunner runner(world, script ? &*script : nullptr);
  long done_frames = 0;
  if (opt.battle_area != 0) {
    // The initial scene's first frame loads the master tables and brings up
    // the persistent services; the battle is then requested in place of the
    // title.
    if (!game::Scene_BattleDirectStart::Begin(world, opt.battle_area)) return 2;
    done_frames = 1;
  } else {
    world.LoadSceneAsync(std::string(game::SceneControl::sceneName[0]));
  }
  const long frames = opt.frames >= 0 ? opt.frames : static_cast<long>(opt.seconds * 60.0 + 0.5);
  const auto frame_length = std::chrono::duration<double>(1.0 / 60.0);
  auto last = std::chrono::steady_clock::now();
  for (long i = done_frames; i < frames; ++i) {
    if (pacing == app::Pacing::Realtime) {
      std::this_thread::sleep_until(last + frame_length);
      const auto now = std::chrono::steady_clock::now();
      runner.Frame(std::chrono::duration<double>(now - last).count());
      last = now;
    } else {
      runner.Frame();
    }
  }
  const int tables = world.State<game::MasterTables>().LoadedCount();
  world.log().Info("run ended: frames " + std::to_string(frames) + ", scene " + world.CurrentSceneName() +
                   ", master tables loaded " + std::to_string(tables));
  return 0;
}
