// The view's cost: one frame of the busiest battle step (about 300 live
// bullets, 40 enemies, the HUD) drawn on SDL's software renderer onto a
// 640x960 offscreen surface, beside the cost of building its draw list alone.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/BenchSupport.h"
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

// The demo battle of area 10101 once it is controllable, with 40 enemies of
// the demo's enemy template on a grid (invincible, so none leaves) and a
// stream of the demo's sword slashes at them and enemy tackles at the
// familiar: 20 made each step, each living about 15 steps, about 300 live.
struct BusiestBattle {
  static constexpr int kEnemies = 40;
  static constexpr int kBulletsPerStep = 20;

  BusiestBattle() : world(bench::QuietConfig(11)) {
    bench::StartBattle(world, 10101);
    factory = game::BulletFactory::Instance(world);
    manager = game::BulletManager::Instance(world);
    auto* enemies = game::BattleEnemyManager::Instance(world);
    const engine::TemplateRef tmpl = world.resources().LoadTemplate("Prefabs/BattleEnemy/BattleEnemy001010");
    if (factory == nullptr || manager == nullptr || enemies == nullptr || !tmpl) std::abort();
    for (int i = 0; i < kEnemies; ++i) {
      engine::SceneObject* o = world.Instantiate(*tmpl);
      auto* e = o->GetComponent<game::EnemyObject>();
      if (e == nullptr) std::abort();
      e->state = game::EnemyObject::EnemyObjectState::CONTROLABLE;
      e->SetMuteki(true);
      e->x = -280.0f + 70.0f * static_cast<float>(i % 8);
      e->y = -100.0f + 70.0f * static_cast<float>(i / 8);
      if (engine::SceneObject* ground = e->global_position.Get()) ground->SetLocalPosition({e->x, e->y, 0});
      enemies->AddEnemy(e);
    }
    for (int i = 0; i < 30; ++i) Step();  // the stream reaches its steady count
  }

  void Step() {
    for (int i = 0; i < kBulletsPerStep; ++i) {
      const bool at_enemy = i % 5 != 0;
      const float bx = world.random().Range(-320.0f, 320.0f);
      const float by = world.random().Range(-300.0f, 300.0f);
      factory->Create(at_enemy ? 1000 : 111010, bx, by, 0, nullptr, nullptr, 0);
    }
    world.Frame(1.0 / 60.0);
  }

  engine::World world;
  game::BulletFactory* factory = nullptr;
  game::BulletManager* manager = nullptr;
};

engine::ViewConfig BattleView() {
  engine::ViewConfig config;
  config.tile_cell_size = game::BattleMapController::kTileSize;
  return config;
}

// The same frame drawn again and again: its pictures, placeholders and texts
// are made on the first draw, so this is the steady cost of a frame.
void BM_BusiestBattlePaint(benchmark::State& state) {
  BusiestBattle battle;
  engine::FrameSnapshots view(battle.world, BattleView());
  if (!view.Draw()) std::abort();
  for (auto _ : state) view.Draw();
  state.counters["drawn"] = static_cast<double>(battle.world.State<engine::Drawing>().DrawList().size());
  state.counters["live_bullets"] = static_cast<double>(battle.manager->BulletList().size());
}
BENCHMARK(BM_BusiestBattlePaint)->Unit(benchmark::kMicrosecond);

void BM_BusiestBattleDrawList(benchmark::State& state) {
  BusiestBattle battle;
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
