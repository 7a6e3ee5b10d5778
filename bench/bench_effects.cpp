// One frame of the battle's effects: 300 shadows following moving owners
// and 40 particle effects emitting every frame, beside 40 hits a frame through
// the particle factory's look-up by name. Once in a World that holds only
// the two factories, once inside the demo battle of area 10101 once it is
// controllable. Each reports the heap allocations per frame, counted by this
// program's operator new (the goal is 0 for the effects' own work).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "engine/core/World.h"
#include "engine/draw/ParticleSystem.h"
#include "game/GameSetup.h"
#include "game/battle/effects/BattleParticleFactory.h"
#include "game/battle/effects/BattleParticleObject.h"
#include "game/battle/effects/BattleShadow.h"
#include "game/battle/effects/BattleShadowFactory.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"

namespace {

constexpr int kShadows = 300;
constexpr int kEffects = 40;
constexpr int kHitsPerFrame = 40;

// An owner walking a small circle-ish path every frame, so that its shadow
// has a new point and scale to take each frame.
class Walker : public game::BattleObject {
 public:
  engine::Vec3 GetScale() const override { return {scaleX, scaleY, 1}; }
  engine::Vec3 GetGlobalPosition() const override { return {x, y, 0}; }
  engine::Vec3 GetHighPosition() const override { return {0, high, 0}; }
  engine::Vec3 GetShadowPosition() const override { return {x, y, 0}; }
  void Update() override {
    ++t;
    x = base_x + static_cast<float>(t % 40) - 20.0f;
    y = base_y + static_cast<float>((t / 2) % 30) - 15.0f;
    scaleX = 1.0f + 0.01f * static_cast<float>(t % 10);
  }
  float base_x = 0;
  float base_y = 0;
  int t = 0;
};

constexpr std::string_view kEffectNames[] = {"Particle_DamageEff_Normal",
                                             "Particle_DamageEff_Sword",
                                             "Particle_DamageEff_Arrow",
                                             "Particle_DamageEff_Fire",
                                             "Particle_DamageEff_Water",
                                             "Particle_DamageEff_Thunder",
                                             "Particle_DamageEff_Ground",
                                             "Particle_DamageEff_Plant",
                                             "Particle_DamageEff_Ice",
                                             "Particle_Shield",
                                             "Particle_Sword"};

// The effects' load on a World that has both factories with every shipped
// template: the walkers with their shadows, the 40 effect objects (copies of
// the shipped effects) and the frame's hits.
struct EffectsLoad {
  explicit EffectsLoad(engine::World& w) : world(w) {}

  bool Build() {
    shadows = game::BattleShadowFactory::Instance(world);
    particles = game::BattleParticleFactory::Instance(world);
    if (shadows == nullptr || particles == nullptr || !shadows->IsPooled() || !particles->IsPooled())
      return false;
    for (int i = 0; i < kShadows; ++i) {
      auto* walker = world.CreateObject("Walker")->AddComponent<Walker>();
      walker->base_x = -300.0f + 20.0f * static_cast<float>(i % 30);
      walker->base_y = -250.0f + 50.0f * static_cast<float>(i / 30);
      if (shadows->Create(walker, i % 4) == nullptr) return false;
    }
    for (int i = 0; i < kEffects; ++i) {
      const std::string name(kEffectNames[i % std::size(kEffectNames)]);
      const engine::TemplateRef tmpl = world.resources().LoadTemplate("Prefabs/BattleParticle/" + name);
      if (!tmpl) return false;
      auto* effect = world.Instantiate(*tmpl)->GetComponent<game::BattleParticleObject>();
      if (effect == nullptr) return false;
      effects.push_back(effect);
    }
    for (int i = 0; i < 120; ++i) Frame();  // every ring and list at its steady size
    return true;
  }

  void Frame() {
    ++frame;
    for (std::size_t i = 0; i < effects.size(); ++i)
      effects[i]->Emit(static_cast<float>((frame * 7 + i * 13) % 600) - 300.0f,
                       static_cast<float>((frame * 3 + i * 29) % 500) - 250.0f, static_cast<float>(i % 5));
    for (int i = 0; i < kHitsPerFrame; ++i)
      particles->Create(kEffectNames[static_cast<std::size_t>(i) % std::size(kEffectNames)],
                        static_cast<float>(i * 10 - 200), static_cast<float>(frame % 100), 0);
    world.Frame(1.0 / 60.0);
  }

  int ParticlesAlive() const {
    int n = 0;
    for (const auto* s : world.State<engine::ParticleSystems>().Shown()) n += s->ParticleCount();
    return n;
  }

  engine::World& world;
  game::BattleShadowFactory* shadows = nullptr;
  game::BattleParticleFactory* particles = nullptr;
  std::vector<game::BattleParticleObject*> effects;
  std::size_t frame = 0;
};

void Report(benchmark::State& state, const EffectsLoad& load, std::uint64_t allocations) {
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  state.counters["particles_alive"] = static_cast<double>(load.ParticlesAlive());
  state.counters["particle_systems"] =
      static_cast<double>(load.world.State<engine::ParticleSystems>().Shown().size());
}

// A World with the game's types, the display-object factory and the two
// factories, every shipped template pooled; nothing else runs in its frames.
void BM_EffectsFrame(benchmark::State& state) {
  engine::World world(bench::QuietConfig(13));
  if (!game::SetupGameWorld(world, {})) std::abort();
  const engine::TemplateRef services = world.resources().LoadTemplate("System/Services");
  if (!services) std::abort();
  world.Instantiate(*services);
  engine::SceneObject* holder = world.CreateObject("Effects");
  auto* shadows = holder->AddComponent<game::BattleShadowFactory>();
  auto* particles = holder->AddComponent<game::BattleParticleFactory>();
  for (std::string_view name : kEffectNames) particles->particle_prefabs.emplace_back(name);
  shadows->PoolShadow(false);
  particles->PoolParticle(false);
  if (!world.RunUntil([&] { return shadows->IsPooled() && particles->IsPooled(); }, 60)) std::abort();
  EffectsLoad load(world);
  if (!load.Build()) std::abort();
  const std::uint64_t before = bench::allocation_count.load();
  for (auto _ : state) load.Frame();
  Report(state, load, bench::allocation_count.load() - before);
}
BENCHMARK(BM_EffectsFrame);

// The same load inside the demo battle of area 10101 (its own frame work
// included: the allocations counted are the whole frame's).
void BM_EffectsFrameInBattle(benchmark::State& state) {
  engine::World world(bench::QuietConfig(13));
  bench::StartBattle(world, 10101);
  EffectsLoad load(world);
  if (!load.Build()) std::abort();
  const std::uint64_t before = bench::allocation_count.load();
  for (auto _ : state) load.Frame();
  Report(state, load, bench::allocation_count.load() - before);
}
// 600 frames per run (ten seconds of battle), short of any demo time limit.
BENCHMARK(BM_EffectsFrameInBattle)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
