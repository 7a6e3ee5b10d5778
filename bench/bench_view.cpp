// The view's cost: one frame of the busiest battle step (about 300 live
// bullets, 40 enemies, the HUD) drawn on SDL's software renderer onto a
// 640x960 offscreen surface, beside the cost of building its draw list alone.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/BenchSupport.h"
#include "bench/BusyBattle.h"
#include "engine/core/World.h"
#include "engine/draw/Drawing.h"
#include "engine/resource/Resources.h"
#include "engine/view/FrameSnapshots.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/map/BattleMapController.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"

namespace {

using bench::BusyBattle;

engine::ViewConfig BattleView() {
  engine::ViewConfig config;
  config.tile_cell_size = game::BattleMapController::kTileSize;
  return config;
}

// The same frame drawn again and again: its pictures, placeholders and texts
// are made on the first draw, so this is the steady cost of a frame.
void BM_BusiestBattlePaint(benchmark::State& state) {
  BusyBattle battle;
  engine::FrameSnapshots view(battle.world, BattleView());
  if (!view.Draw()) std::abort();
  for (auto _ : state) view.Draw();
  state.counters["drawn"] = static_cast<double>(battle.world.State<engine::Drawing>().DrawList().size());
  state.counters["live_bullets"] = static_cast<double>(battle.manager->BulletList().size());
}
BENCHMARK(BM_BusiestBattlePaint)->Unit(benchmark::kMicrosecond);

void BM_BusiestBattleDrawList(benchmark::State& state) {
  BusyBattle battle;
  auto& drawing = battle.world.State<engine::Drawing>();
  for (auto _ : state) {
    drawing.BuildDrawList();
    benchmark::DoNotOptimize(drawing.DrawList().data());
  }
  state.counters["drawn"] = static_cast<double>(drawing.DrawList().size());
}
BENCHMARK(BM_BusiestBattleDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
