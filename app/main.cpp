// The game executable: headless by default.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DataFolder.h"
#include "app/FramePacer.h"
#include "app/FrameRunner.h"
#include "app/Options.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "game/GameSetup.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/MasterTables.h"
#include "game/frame/SceneControl.h"
#include "game/frame/sound/StaticBGM.h"
#include "game/story/EventTalkDirectStart.h"
#ifdef TOUCHGAME_VIEW
#include "app/ViewModule.h"
#include "game/battle/map/BattleMapController.h"
#endif

#ifndef DEFAULT_RESOURCE_DIR
#define DEFAULT_RESOURCE_DIR "res"
#endif

namespace {
// The frame rate of a run in real time.
constexpr int kFramesPerSecond = 60;

// The last line of a headless run: what ran, and how to see it.
std::string HeadlessEnding(long frames, const std::string& scene, const app::Options& opt) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(frames) / kFramesPerSecond);
  std::string line = "ran headless: " + std::to_string(frames) + " frames (" + seconds +
                     " s of game time), ending on scene " + scene + ", with no window";
  if (!opt.snapshots.empty()) line += " (the --snapshot pictures are written)";
#ifdef TOUCHGAME_VIEW
  line += "; to see it: --window (a window at real time) or --snapshot FRAME:FILE.png (a picture of a frame)";
#else
  line += "; this build has no view (SDL2 was not found), so --window and --snapshot are not available";
#endif
  return line;
}
}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<app::Options> parsed =
      app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), DEFAULT_RESOURCE_DIR, &error);
  if (!parsed) {
    std::cerr << error << "\n" << app::UsageText();
    return 2;
  }
  const app::Options& opt = *parsed;
  if (opt.help) {
    std::cout << app::HelpText();
    return 0;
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
  // The save and the downloads must be writable before anything is played.
  for (const std::filesystem::path& folder : {config.persistent_dir, config.cache_dir}) {
    if (!app::PrepareWritableFolder(folder, &error)) {
      std::cerr << "touchgame: the data folder " << error << "\n";
      return 1;
    }
  }
  engine::World world(config);
  world.log().SetEchoLevel(opt.log_level);
  // The command line's overrides were checked against the known settings; a
  // broken settings file is logged and the run goes on with the shipped values.
  if (!game::SetupGameWorld(world, opt.overrides))
    world.log().Warning("settings: running on with the shipped settings");
  if (pacing == app::Pacing::Realtime) world.time().max_fixed_steps_per_frame = 5;

  // Touches by frame: each frame's touches are injected before it runs.
  std::optional<engine::InputScript> script;
  if (!opt.input_script.empty()) {
    script = engine::InputScript::Load(opt.input_script, error);
    if (!script) {
      std::cerr << "input script: " << error << "\n";
      return 2;
    }
    script->ApplyScreen(engine::Input::Of(world));
  }

  app::FrameRunner runner(world, script ? &*script : nullptr);
  // The view: frame pictures and the window (made before the first frame runs).
#ifdef TOUCHGAME_VIEW
  std::unique_ptr<app::ViewSession> view;
  if (opt.window || !opt.snapshots.empty()) {
    app::ViewRequest request;
    request.window = opt.window;
    request.title = "Touch Guardians";
    request.tile_cell_size = game::BattleMapController::kTileSize;
    for (const auto& s : opt.snapshots) request.snapshots.push_back({s.frame, s.file});
    view = app::OpenView(world, request, &error);
    if (!view) {
      std::cerr << "touchgame: " << error << "\n";
      return 1;
    }
    if (!view->ok()) {
      std::cerr << "touchgame: --window: " << view->error()
                << "; run where a display is (DISPLAY or WAYLAND_DISPLAY), or with --headless\n";
      return 1;
    }
  }
#else
  if (opt.window || !opt.snapshots.empty()) {
    std::cerr << "touchgame: this build has no view (SDL2 was not found): --window and --snapshot are not "
                 "available\n";
    return 2;
  }
#endif
  long done_frames = 0;
  if (opt.battle_area != 0) {
    // The initial scene's first frame loads the master tables and brings up
    // the persistent services; the battle is then requested in place of the
    // title.
    const bool started = opt.tutorial ? game::Scene_BattleDirectStart::BeginTutorial(world)
                                      : game::Scene_BattleDirectStart::Begin(world, opt.battle_area);
    if (!started) return 2;
    done_frames = 1;
  } else if (opt.talk_place != 0) {
    // As for a battle; the place's story talk then plays over the initial scene.
    if (!game::EventTalkDirectStart::Begin(world, opt.talk_place)) return 2;
    done_frames = 1;
  }
  runner.CountRunFrames(done_frames);
  // The first scene's load ends with the frame that completes it.
  std::optional<bool> first_scene_loaded;
  if (opt.battle_area == 0 && opt.talk_place == 0) {
    const std::string first(game::SceneControl::sceneName[0]);
    world.LoadSceneAsync(first, [&first_scene_loaded](bool ok) { first_scene_loaded = ok; });
  }
  // A window runs until it is closed unless a length was given.
  const long frames = opt.window && !opt.length_given ? app::kMaxFrames : opt.FrameCount();
  // In real time each frame begins on its own deadline, 1/60 s after the
  // previous one's, and runs with the real seconds since the previous frame.
  app::FramePacer<app::SteadyPaceClock> pacer(app::SteadyPaceClock{}, kFramesPerSecond);
  pacer.Start();
  for (long i = done_frames; i < frames; ++i) {
#ifdef TOUCHGAME_VIEW
    if (view && !view->PumpEvents()) break;
#endif
    if (pacing == app::Pacing::Realtime) {
      runner.Frame(pacer.WaitNextFrame());
    } else {
      runner.Frame();
    }
    if (first_scene_loaded == false) {
      std::cerr << "touchgame: the initial scene could not be loaded from " << opt.resource_dir << "\n";
      return 1;
    }
  }
  const int tables = world.State<game::MasterTables>().LoadedCount();
  const long ran = static_cast<long>(world.time().frame_count);
  world.log().Result("run ended: frames " + std::to_string(ran) + ", scene " + world.CurrentSceneName() +
                     ", master tables loaded " + std::to_string(tables));
  // The scene's own music, where one plays: how far it has come.
  if (const game::StaticBGM* music = game::StaticBGM::Instance(world)) world.log().Info(music->Report());
  if (script && script->Failed()) {
    std::cerr << "touchgame: a step of the input script did not happen (see the log)\n";
    return 1;
  }
  if (frames > 0 && tables == 0) {
    std::cerr << "touchgame: no master table could be loaded from " << opt.resource_dir << "\n";
    return 1;
  }
  if (!opt.window) world.log().Info(HeadlessEnding(ran, world.CurrentSceneName(), opt));
  return 0;
}
