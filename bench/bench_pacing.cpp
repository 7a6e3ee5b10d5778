// A battle run in real time as `touchgame --realtime --battle AREA` runs it:
// 600 frames under the frame pacer, with real sleeps, should take 10 s of
// wall time. One run of 10 s per repetition.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "app/FramePacer.h"
#include "engine/core/World.h"
#include "game/GameSetup.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kAreaId = 10101;  // a demo area with a 180 s limit: the battle outlasts the run
constexpr int kFramesPerSecond = 60;
constexpr int kFrames = 600;
constexpr double kExpectedSeconds = static_cast<double>(kFrames) / kFramesPerSecond;
// Frames of 1/60 s run unpaced at most, before the battle takes input.
constexpr int kMaxLoadingFrames = 1200;

void BM_RealtimeBattle600Frames(benchmark::State& state) {
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("bench_pacing-" + std::to_string(rd()));
  for (auto _ : state) {
    // The executable's set-up for a run in real time: the machine's wall
    // clock, at most 5 fixed steps a frame.
    engine::WorldConfig config;
    config.resource_dir = BENCH_RESOURCE_DIR;
    config.persistent_dir = dir / "data";
    config.cache_dir = dir / "cache";
    config.manual_wall_clock = false;
    config.echo_log = false;
    engine::World world(config);
    if (!game::SetupGameWorld(world, {})) {
      state.SkipWithError("the game settings did not load");
      break;
    }
    world.time().max_fixed_steps_per_frame = 5;
    if (!game::Scene_BattleDirectStart::Begin(world, kAreaId)) {
      state.SkipWithError("the battle did not start");
      break;
    }
    // The battle's loading is not paced here: the run begins with the battle up.
    auto controllable = [&world] {
      const game::Scene_Battle* scene = game::Scene_Battle::Instance(world);
      return scene != nullptr && scene->State() == game::Scene_Battle::STATE::CONTROLABLE;
    };
    for (int i = 0; i < kMaxLoadingFrames && !controllable(); ++i) world.Frame(1.0 / kFramesPerSecond);
    if (!controllable()) {
      state.SkipWithError("the battle never took input");
      break;
    }

    // The run loop of the executable in real time (its frame runner, with no
    // input script and the machine's clock, runs World::Frame with the delta).
    app::FramePacer<app::SteadyPaceClock> pacer(app::SteadyPaceClock{}, kFramesPerSecond);
    const Clock::time_point start = Clock::now();
    pacer.Start();
    Clock::duration max_late{0};
    for (int i = 1; i <= kFrames; ++i) {
      const double real_seconds = pacer.WaitNextFrame();
      const Clock::duration late =
          Clock::now() -
          (start + std::chrono::nanoseconds(std::int64_t{i} * 1'000'000'000 / kFramesPerSecond));
      max_late = std::max(max_late, late);
      world.Frame(real_seconds);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (!game::Scene_Battle::IsActive(world)) state.SkipWithError("the battle ended within the run");
    state.SetIterationTime(wall);
    state.counters["wall_s"] = wall;
    state.counters["deviation_ms"] = (wall - kExpectedSeconds) * 1e3;
    state.counters["max_late_ms"] = std::chrono::duration<double, std::milli>(max_late).count();
    state.counters["restarts"] = static_cast<double>(pacer.restarts());
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_RealtimeBattle600Frames)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
