// Engine frame cost: a World frame of many trivial components beside a plain
// vector of heap objects making the same virtual calls, and one step of a
// busy battle (the demo battle with 40 enemies and about 300 live bullets)
// with the cost of its draw list.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/BusyBattle.h"
#include "engine/core/World.h"
#include "engine/draw/Drawing.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/resource/Resources.h"
#include "game/GameSetup.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"

namespace {

constexpr int kObjects = 10000;

class Trivial : public engine::Component {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
  void FixedUpdate() override { ++ticks; }
};

}  // namespace

// The baseline: objects of the component's size (and, unpadded, of their own
// size) with the same two virtual
// hooks, made one by one with new in a loop, as a plain program would, and
// called in order through their base class from a plain vector. What the
// World costs beyond it is its bookkeeping and the way it lays its
// components out in memory.
//
// The classes have external linkage and the base has hooks of its own, as
// Component has: the compiler cannot tell which override a call reaches, so
// each call is a real virtual call, as in the World's passes. (A class the
// compiler can see whole, in an unnamed namespace with no other override,
// has its calls turned into inline increments, and the baseline would
// measure no call at all.)
namespace bench_baseline {

class RawHooks {
 public:
  virtual ~RawHooks() = default;
  virtual void Update() {}
  virtual void FixedUpdate() {}
};

class RawTrivial : public RawHooks {
 public:
  void Update() override { ++ticks; }
  void FixedUpdate() override { ++ticks; }
  // The component's own members come first, so the counter lies where it
  // does in Trivial.
  char base[sizeof(engine::Component) - sizeof(void*)];
  int ticks = 0;
};

// The same hooks on an object of its own size: a vtable pointer and the
// counter, as a plain program would write it. Beside the padded baseline it
// shows what the component's size alone costs the loop (more cache lines).
class RawTrivialUnpadded : public RawHooks {
 public:
  void Update() override { ++ticks; }
  void FixedUpdate() override { ++ticks; }
  int ticks = 0;
};

}  // namespace bench_baseline

namespace {

static_assert(sizeof(bench_baseline::RawTrivial) == sizeof(Trivial));
static_assert(sizeof(bench_baseline::RawTrivialUnpadded) < sizeof(Trivial));

// One frame (one fixed step, Update, LateUpdate) of 10,000 objects with one trivial component each.
void BM_FrameTenThousandObjects(benchmark::State& state) {
  engine::World world(bench::QuietConfig(11));
  for (int i = 0; i < kObjects; ++i) world.CreateObject("o")->AddComponent<Trivial>();
  world.RunFrames(1);
  for (auto _ : state) world.Frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameTenThousandObjects);

void BM_FrameTenThousandObjectsBaseline(benchmark::State& state) {
  std::vector<std::unique_ptr<bench_baseline::RawHooks>> objects;
  for (int i = 0; i < kObjects; ++i)
    objects.push_back(std::unique_ptr<bench_baseline::RawHooks>(new bench_baseline::RawTrivial()));
  for (auto _ : state) {
    for (auto& o : objects) o->FixedUpdate();
    for (auto& o : objects) o->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameTenThousandObjectsBaseline);

void BM_FrameTenThousandObjectsBaselineUnpadded(benchmark::State& state) {
  std::vector<std::unique_ptr<bench_baseline::RawHooks>> objects;
  for (int i = 0; i < kObjects; ++i)
    objects.push_back(std::unique_ptr<bench_baseline::RawHooks>(new bench_baseline::RawTrivialUnpadded()));
  for (auto _ : state) {
    for (auto& o : objects) o->FixedUpdate();
    for (auto& o : objects) o->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["object_bytes"] = sizeof(bench_baseline::RawTrivialUnpadded);
}
BENCHMARK(BM_FrameTenThousandObjectsBaselineUnpadded);

// The same hooks called from a plain vector on the World's own components,
// where the World put them in memory: what a frame costs beyond this is the
// frame's bookkeeping alone; what this costs beyond the baseline above is
// the components' layout.
void BM_FrameTenThousandObjectsSameObjects(benchmark::State& state) {
  engine::World world(bench::QuietConfig(11));
  std::vector<engine::Component*> components;
  for (int i = 0; i < kObjects; ++i) components.push_back(world.CreateObject("o")->AddComponent<Trivial>());
  world.RunFrames(1);
  for (auto _ : state) {
    for (engine::Component* c : components) c->FixedUpdate();
    for (engine::Component* c : components) c->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameTenThousandObjectsSameObjects);

using bench::BusyBattle;

// 600 steps per run (ten seconds of battle), short of any demo time limit.
void BM_BusyBattleStep(benchmark::State& state) {
  BusyBattle battle;
  for (auto _ : state) battle.Step();
  state.counters["live_bullets"] = static_cast<double>(battle.manager->BulletList().size());
  state.counters["drawn"] = static_cast<double>(battle.world.State<engine::Drawing>().DrawList().size());
  state.counters["components"] = static_cast<double>(battle.world.ObjectCount());
}
BENCHMARK(BM_BusyBattleStep)->Iterations(600);

void BM_BusyBattleDrawList(benchmark::State& state) {
  BusyBattle battle;
  auto& drawing = battle.world.State<engine::Drawing>();
  for (auto _ : state) {
    drawing.BuildDrawList();
    benchmark::DoNotOptimize(drawing.DrawList().data());
  }
  state.counters["drawn"] = static_cast<double>(drawing.DrawList().size());
  state.counters["shown"] = static_cast<double>(drawing.ShownCount());
}
BENCHMARK(BM_BusyBattleDrawList);

// The same battle scaled: enemies (12, 42, 162) by bullets made per step (20,
// 80, 167, 333: about 300, 1,200, 2,500 and 5,000 live). A step's cost per
// live bullet, and the draw list's per drawn item, should stay about level.
void BM_BusyBattleScaledStep(benchmark::State& state) {
  BusyBattle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const std::uint64_t tests_before = battle.manager->PairTests();
  for (auto _ : state) battle.Step();
  const double live = static_cast<double>(battle.manager->BulletList().size());
  // Bullet-circle tests the hit pass made, per live bullet and step.
  state.counters["tests_per_bullet"] = static_cast<double>(battle.manager->PairTests() - tests_before) /
                                       (live * static_cast<double>(state.iterations()));
  state.counters["live_bullets"] = live;
  state.counters["enemies"] = static_cast<double>(state.range(0));
  state.counters["objects"] = static_cast<double>(battle.world.ObjectCount());
  // The storage the objects and components take (both pools, reserved).
  state.counters["pooled_kb"] = static_cast<double>(battle.world.component_pool().ReservedBytes() +
                                                    battle.world.object_pool().ReservedBytes()) /
                                1024;
  state.counters["ns_per_bullet"] =
      benchmark::Counter(live * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The draw list rebuilt after a step in which one sprite in ten moved a little
// in its order (as moving sprites do): the list is mended, not sorted anew.
void BM_BusyBattleScaledDrawList(benchmark::State& state) {
  BusyBattle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto& drawing = battle.world.State<engine::Drawing>();
  std::vector<engine::SpriteRenderer*> shown;
  for (auto _ : state) {
    state.PauseTiming();
    battle.Step();
    shown.clear();
    for (const engine::DrawItem& item : drawing.DrawList())
      shown.push_back(const_cast<engine::SpriteRenderer*>(item.renderer));
    for (std::size_t i = 0; i < shown.size(); i += 10)
      shown[i]->sorting_order += battle.world.random().Range(-20, 21);
    state.ResumeTiming();
    drawing.BuildDrawList();
    benchmark::DoNotOptimize(drawing.DrawList().data());
  }
  const double drawn = static_cast<double>(drawing.DrawList().size());
  state.counters["drawn"] = drawn;
  state.counters["live_bullets"] = static_cast<double>(battle.manager->BulletList().size());
  state.counters["ns_per_item"] =
      benchmark::Counter(drawn * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void ScaledArgs(benchmark::internal::Benchmark* b) {
  for (int enemies : {12, 42, 162})
    for (int per_step : {20, 80, 167, 333}) b->Args({enemies, per_step});
}
BENCHMARK(BM_BusyBattleScaledStep)->Apply(ScaledArgs)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyBattleScaledDrawList)->Apply(ScaledArgs)->Iterations(300)->Unit(benchmark::kMicrosecond);

// Destroying one parent of N children with a trivial component each, as a
// scene's end does with a bullet factory's pool; per child it stays flat in N.
void BM_DestroyParentOfManyChildren(benchmark::State& state) {
  const int children = static_cast<int>(state.range(0));
  engine::World world(bench::QuietConfig(11));
  for (auto _ : state) {
    state.PauseTiming();
    engine::SceneObject* parent = world.CreateObject("factory");
    for (int i = 0; i < children; ++i) world.CreateObject("bullet", parent)->AddComponent<Trivial>();
    world.RunFrames(1);
    state.ResumeTiming();
    world.DestroyNow(parent);
  }
  state.SetItemsProcessed(state.iterations() * children);
}
BENCHMARK(BM_DestroyParentOfManyChildren)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
