// One fixed step's worth of move decisions of 40 walking enemies that have
// found the familiar, on the first demo area's map: each draws its next step
// along the grid path search (congestion included) and its speed with the
// slowing scan over the registry. Allocations per decision round are counted.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/battle/map/BattleMapController.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/EnemyFactory.h"

namespace {

constexpr int kWalkers = 40;

struct WalkerField {
  WalkerField() : world(bench::QuietConfig(7)) {
    bench::StartBattle(world, 1001);
    // Every walker finds the familiar at its first draw.
    std::ifstream in(std::string(BENCH_CONTENT_DIR) + "/master/MstEnemy.json");
    nlohmann::json rows = nlohmann::json::parse(in);
    for (auto& r : rows) r["find"] = 100;
    if (!world.State<game::MasterTables>().SetMaster("MstEnemy", rows.dump())) std::abort();
    auto* factory = game::EnemyFactory::Instance(world);
    const auto* map = game::BattleMapController::Instance(world);
    if (factory == nullptr || map == nullptr) std::abort();
    const int half_w = map->GetMapW() / 2, half_h = map->GetMapH() / 2;
    for (int y = half_h - 1; y > -half_h && static_cast<int>(walkers.size()) < kWalkers; --y)
      for (int x = -half_w + 1; x < half_w && static_cast<int>(walkers.size()) < kWalkers; ++x) {
        if (map->GetCollisionCenter(x, y) != game::BattleMapController::TileType::Ground) continue;
        auto* e =
            dynamic_cast<game::CommonEnemy*>(factory->Create(1010, x, y, 1, 1, 1, game::BossType::None));
        if (e == nullptr) std::abort();
        e->state = game::EnemyObject::EnemyObjectState::CONTROLABLE;
        walkers.push_back(e);
      }
    if (static_cast<int>(walkers.size()) < kWalkers) std::abort();
    world.RunFrames(1);  // the walkers start
  }
  engine::World world;
  std::vector<game::CommonEnemy*> walkers;
};

void BM_FortyFoundWalkersDecideTheirMoves(benchmark::State& state) {
  WalkerField field;
  float speed = 0;
  for (auto* w : field.walkers) w->updateMoveStart();  // the lottery: found from here on
  const std::uint64_t allocations_before = bench::allocation_count.load();
  std::int64_t rounds = 0;
  for (auto _ : state) {
    for (auto* w : field.walkers) {
      w->updateMoveStart();
      speed += w->GetSpeed();
    }
    ++rounds;
  }
  benchmark::DoNotOptimize(speed);
  state.counters["allocations_per_round"] =
      static_cast<double>(bench::allocation_count.load() - allocations_before) / static_cast<double>(rounds);
  int found = 0;
  for (auto* w : field.walkers) found += w->Found() ? 1 : 0;
  state.counters["found"] = found;
}
BENCHMARK(BM_FortyFoundWalkersDecideTheirMoves)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
