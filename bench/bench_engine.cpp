// Engine frame cost and start-up table loading.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/World.h"
#include "game/GameSetup.h"
#include "game/data/MasterAccess.h"
#include "game/data/MasterTables.h"

namespace {

class Trivial : public engine::Component {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
  void FixedUpdate() override { ++ticks; }
};

engine::WorldConfig QuietConfig() {
  engine::WorldConfig c;
  c.resource_dir = BENCH_RESOURCE_DIR;
  c.persistent_dir = std::filesystem::temp_directory_path() / "touchgame-bench" / "data";
  c.cache_dir = std::filesystem::temp_directory_path() / "touchgame-bench" / "cache";
  c.manual_wall_clock = true;
  c.echo_log = false;
  return c;
}

// One frame (one fixed step, Update, LateUpdate) of 10,000 objects with one trivial component each.
void BM_FrameTenThousandObjects(benchmark::State& state) {
  engine::World world(QuietConfig());
  for (int i = 0; i < 10000; ++i) world.CreateObject("o")->AddComponent<Trivial>();
  world.RunFrames(1);
  for (auto _ : state) world.Frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameTenThousandObjects);

// Deciphering and reading every built-in master table, as the start-up does.
void BM_LoadBuiltInTables(benchmark::State& state) {
  engine::World world(QuietConfig());
  if (!game::SetupGameWorld(world, {})) std::abort();
  game::MasterAccess access(world);
  for (auto _ : state) {
    auto order = access.LoadBuiltInTables();
    benchmark::DoNotOptimize(order);
  }
  state.counters["tables"] = world.State<game::MasterTables>().LoadedCount();
}
BENCHMARK(BM_LoadBuiltInTables)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
