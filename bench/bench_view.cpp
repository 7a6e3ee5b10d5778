// The view's cost: one frame of the busiest battle step (about 300 live
// bullets, 40 enemies, the HUD) drawn on SDL's software renderer onto a
// 640x960 offscreen surface, beside the cost of building its draw list alone,
// and the same frame painted and shown in a window (SDL's offscreen video
// driver, software renderer) at the screen's size and at another size.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/BusyBattle.h"
#include "engine/core/World.h"
#include "engine/draw/Drawing.h"
#include "engine/resource/Resources.h"
#include "engine/view/FrameSnapshots.h"
#include "engine/view/WindowView.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/map/BattleMapController.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"

namespace {

using bench::BusyBattle;

engine::ViewConfig BattleView(bool ready_copies = true) {
  engine::ViewConfig config;
  config.tile_cell_size = game::BattleMapController::kTileSize;
  config.ready_copies = ready_copies;
  return config;
}

// The same frame drawn again and again: its pictures, placeholders and texts
// are made on the first draw, so this is the steady cost of a frame.
// Argument: 1 draws from ready copies (the view's way), 0 has the renderer
// scale and tint every picture (as before them).
void BM_BusiestBattlePaint(benchmark::State& state) {
  BusyBattle battle;
  engine::FrameSnapshots view(battle.world, BattleView(state.range(0) != 0));
  if (!view.Draw()) std::abort();
  for (auto _ : state) view.Draw();
  state.counters["drawn"] = static_cast<double>(battle.world.State<engine::Drawing>().DrawList().size());
  if (const engine::ScaledLooks* looks = view.painter()->Looks())
    state.counters["ready_copies"] = static_cast<double>(looks->ReadyCount());
  state.counters["live_bullets"] = static_cast<double>(battle.manager->BulletList().size());
}
BENCHMARK(BM_BusiestBattlePaint)->ArgName("ready_copies")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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

// 900 paints of the same frame into a window of the given size, drawn from
// ready copies (third argument 1) or scaled and tinted by the renderer (0);
// the counters give the 99th percentile and the paints over the 16.7 ms
// frame budget, in the thread's processor time (a busy machine's waits left
// out).
void BM_BusiestBattleWindowPaint(benchmark::State& state) {
  // A display if there is one (Xvfb under xvfb-run), else the offscreen driver;
  // SDL's software renderer either way.
  if (SDL_getenv("DISPLAY") == nullptr) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // Onto the window's own surface: SDL would otherwise carry that surface
  // through an OpenGL texture (a rasteriser of its own under Xvfb).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  BusyBattle battle;
  engine::WindowView window(battle.world, "bench", BattleView(state.range(2) != 0));
  if (!window.ok()) {
    state.SkipWithError("no window");
    return;
  }
  SDL_SetWindowSize(window.sdl_window(), static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  window.PumpEvents();  // the renderer takes the new size with the window's event
  window.Present();
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(SDL_GetRenderer(window.sdl_window()), &out_w, &out_h);
  state.counters["window_w"] = out_w;
  state.counters["window_h"] = out_h;
  std::vector<double> ms;
  ms.reserve(900);
  for (auto _ : state) {
    timespec a{}, b{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    window.Present();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    ms.push_back(static_cast<double>(b.tv_sec - a.tv_sec) * 1e3 +
                 static_cast<double>(b.tv_nsec - a.tv_nsec) / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["over_budget"] =
      static_cast<double>(std::count_if(ms.begin(), ms.end(), [](double m) { return m > 1000.0 / 60.0; }));
  state.counters["paints"] = static_cast<double>(ms.size());
}
BENCHMARK(BM_BusiestBattleWindowPaint)
    ->ArgNames({"w", "h", "ready_copies"})
    ->Args({640, 960, 0})
    ->Args({640, 960, 1})
    ->Args({614, 921, 0})
    ->Args({614, 921, 1})
    ->Iterations(900)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
