// The start-up read of every built-in master table (read the file,
// decipher, read the rows into their records), beside the bare JSON tree
// parse of the same tables' plain texts, already deciphered. The ratio of
// the two is the cost of the table reading over a parse that keeps nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/resource/Resources.h"
#include "game/GameSetup.h"
#include "game/data/MasterAccess.h"
#include "game/data/MasterTables.h"

namespace {

// A World with the game's settings (the master pass phrases among them).
std::unique_ptr<engine::World> GameWorld() {
  auto world = std::make_unique<engine::World>(bench::QuietConfig());
  if (!game::SetupGameWorld(*world, {})) std::abort();
  return world;
}

// Every built-in table, read as the start-up reads it. Each pass gets a fresh
// World (made outside the timing), since a table keeps the rows of its
// earlier loads for the rest of the run.
void BM_ReadBuiltInTables(benchmark::State& state) {
  int loaded = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = GameWorld();
    state.ResumeTiming();
    auto order = game::MasterAccess(*world).LoadBuiltInTables();
    benchmark::DoNotOptimize(order);
    state.PauseTiming();
    loaded = world->State<game::MasterTables>().LoadedCount();
    world.reset();
    state.ResumeTiming();
  }
  if (loaded != static_cast<int>(game::MasterTables::Count())) std::abort();
  state.counters["tables"] = loaded;
}
BENCHMARK(BM_ReadBuiltInTables)->Unit(benchmark::kMillisecond);

// The baseline: the JSON tree of each table's plain text, built and dropped.
void BM_ParseBuiltInTablesTree(benchmark::State& state) {
  auto world = GameWorld();
  const game::MasterAccess access(*world);
  std::vector<std::string> plains;
  for (const std::string& name : game::MasterAccess(*world).LoadBuiltInTables()) {
    if (name == "list") continue;
    auto text = world->resources().LoadText(std::string(game::MasterAccess::kResourceDir) + name);
    if (!text) std::abort();
    auto plain = access.DecryptMaster(*text);
    if (!plain) std::abort();
    plains.push_back(std::move(*plain));
  }
  if (plains.size() != game::MasterTables::Count()) std::abort();
  for (auto _ : state) {
    for (const std::string& plain : plains) {
      auto tree = nlohmann::json::parse(plain);
      benchmark::DoNotOptimize(tree);
    }
  }
  state.counters["tables"] = static_cast<double>(plains.size());
}
BENCHMARK(BM_ParseBuiltInTablesTree)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
