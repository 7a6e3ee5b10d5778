// SpriteAtlasLoader::CreateSprite on a loaded atlas, the request every
// sprite track makes on each rendered frame, beside a plain map look-up of
// the same sprites; each with the heap allocations per call counted.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/frame/SpriteAtlasLoader.h"

namespace {

// The shipped bullet atlas, loaded on a game World's scene loader.
struct LoadedAtlas {
  LoadedAtlas() : world(bench::QuietConfig()) {
    if (!game::SetupGameWorld(world, {})) std::abort();
    loader = world.CreateObject("Atlases")->AddComponent<game::SpriteAtlasLoader>();
    loader->CreateSprite("bullet", "bullet_120207_01");
    world.RunFrames(2);
    if (!loader->IsLoaded("bullet")) std::abort();
    for (const char* image : {"bullet_120207_01", "bullet_120207_02", "bullet_120207_03"})
      images.push_back(image);
    for (const std::string& image : images) loader->CreateSprite("bullet", image);  // the cache filled
  }
  engine::World world;
  game::SpriteAtlasLoader* loader = nullptr;
  std::vector<std::string> images;
};

// As the sprite tracks ask: a callback holding a reference to the asking
// component and the step count.
void BM_CreateSpriteOnALoadedAtlas(benchmark::State& state) {
  LoadedAtlas a;
  engine::Ref<game::SpriteAtlasLoader> self(a.loader);
  std::int64_t shown = 0;
  std::size_t i = 0;
  const std::uint64_t before = bench::allocation_count.load();
  std::int64_t calls = 0;
  for (auto _ : state) {
    const std::string& image = a.images[i++ % a.images.size()];
    a.loader->CreateSprite("bullet", image,
                           [self, frame = static_cast<int>(i), &shown](const game::AtlasSprite* s) {
                             if (s != nullptr && self.Get() != nullptr) shown += frame;
                           });
    ++calls;
  }
  benchmark::DoNotOptimize(shown);
  state.counters["allocations_per_call"] =
      static_cast<double>(bench::allocation_count.load() - before) / static_cast<double>(calls);
}
BENCHMARK(BM_CreateSpriteOnALoadedAtlas);

// The same with a ready-made LoadFinishEvent.
void BM_CreateSpriteWithAStoredEvent(benchmark::State& state) {
  LoadedAtlas a;
  std::int64_t shown = 0;
  const game::SpriteAtlasLoader::LoadFinishEvent finish = [&shown](const game::AtlasSprite* s) {
    shown += s != nullptr ? 1 : 0;
  };
  std::size_t i = 0;
  const std::uint64_t before = bench::allocation_count.load();
  std::int64_t calls = 0;
  for (auto _ : state) {
    a.loader->CreateSprite("bullet", a.images[i++ % a.images.size()], finish);
    ++calls;
  }
  benchmark::DoNotOptimize(shown);
  state.counters["allocations_per_call"] =
      static_cast<double>(bench::allocation_count.load() - before) / static_cast<double>(calls);
}
BENCHMARK(BM_CreateSpriteWithAStoredEvent);

// Baseline: a plain map look-up of the same sprites by a ready-made key.
void BM_PlainMapLookup(benchmark::State& state) {
  std::unordered_map<std::string, game::AtlasSprite> sprites;
  std::vector<std::string> keys;
  for (const char* image : {"bullet_120207_01", "bullet_120207_02", "bullet_120207_03"}) {
    keys.push_back(std::string("bullet/") + image);
    sprites[keys.back()].name = keys.back();
  }
  std::size_t i = 0;
  std::int64_t found = 0;
  const std::uint64_t before = bench::allocation_count.load();
  std::int64_t calls = 0;
  for (auto _ : state) {
    const auto it = sprites.find(keys[i++ % keys.size()]);
    found += it != sprites.end() ? 1 : 0;
    ++calls;
  }
  benchmark::DoNotOptimize(found);
  state.counters["allocations_per_call"] =
      static_cast<double>(bench::allocation_count.load() - before) / static_cast<double>(calls);
}
BENCHMARK(BM_PlainMapLookup);

}  // namespace

BENCHMARK_MAIN();
