// Installing a downloaded master table in the frame its text arrives:
// decipher the downloaded text, read it strictly into the table's rows (a
// bad row would fail it whole) and make its cache file's bytes. The largest
// demo table stands for the worst frame of a download.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "engine/resource/Resources.h"
#include "game/GameSetup.h"
#include "game/data/LocalData.h"
#include "game/data/MasterAccess.h"
#include "game/data/MasterTables.h"

namespace {

std::unique_ptr<engine::World> GameWorld() {
  auto world = std::make_unique<engine::World>(bench::QuietConfig());
  if (!game::SetupGameWorld(*world, {})) std::abort();
  return world;
}

// The name and stored (enciphered) text of the largest built-in table.
std::pair<std::string, std::string> LargestTable(engine::World& world) {
  std::pair<std::string, std::string> best;
  for (const std::string& name : game::MasterAccess(world).LoadBuiltInTables()) {
    if (name == "list") continue;
    auto text = world.resources().LoadText(std::string(game::MasterAccess::kResourceDir) + name);
    if (text && text->size() > best.second.size()) best = {name, std::move(*text)};
  }
  if (best.first.empty()) std::abort();
  return best;
}

// Each pass installs into a fresh World (made outside the timing): a table
// keeps the rows of its earlier loads for the rest of the run.
void BM_InstallLargestDownloadedTable(benchmark::State& state) {
  auto probe = GameWorld();
  const auto [name, cipher] = LargestTable(*probe);
  probe.reset();
  for (auto _ : state) {
    state.PauseTiming();
    auto world = GameWorld();
    game::MasterAccess access(*world);
    state.ResumeTiming();
    auto plain = access.DecryptMaster(cipher);
    if (!plain || !access.SetMaster(name, *plain, game::MstLoadMode::Strict)) std::abort();
    auto bytes = game::LocalData::Encode({1, cipher});
    benchmark::DoNotOptimize(bytes);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.SetLabel(name);
  state.counters["cipher_bytes"] = static_cast<double>(cipher.size());
}
BENCHMARK(BM_InstallLargestDownloadedTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
