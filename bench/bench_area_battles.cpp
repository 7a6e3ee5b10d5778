// Every demo area's battle for 180 s of game time, headless, as fast as the
// machine runs it: the battle from its start (its waves, its enemies' actions,
// their bullets), the familiar kept alive (no bullet finds it) and battle talk
// tapped through as a player would. The downloaded areas play from a bundle
// cache seeded from the built server tree. Reported: how many times faster
// than real time the 10,800 frames ran.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/bundle/BundleCache.h"
#include "engine/codec/JsonRecordList.h"
#include "engine/core/JsonRead.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "game/GameSetup.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/frame/bundles/AssetBundleLoader.h"
#include "game/story/TalkMessage.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using AssetData = game::AssetBundleLoader::AssetData;

constexpr int kFramesPerSecond = 60;
constexpr int kBattleSeconds = 180;
constexpr int kFrames = kBattleSeconds * kFramesPerSecond;

// The built server tree's asset list; empty when it does not read.
std::vector<AssetData> AssetList() {
  const fs::path file = fs::path(BENCH_SERVER_TREE_DIR) / "asset_list.json";
  std::string error;
  const auto text = engine::ReadTextFile(file, &error);
  if (!text) return {};
  // The callback ignores whatever the reader passes it, and a null result becomes an empty list,
  // which the benchmark treats as a failed seed.
  auto rows = engine::json::ReadRecordList<AssetData>(*text, error, [](std::size_t, const std::string&) {});
  return rows ? std::move(*rows) : std::vector<AssetData>{};
}

// The bundle cache's own layout: "bundles/<file name>/<version>.zip".
bool SeedBundles(engine::World& world, const std::vector<AssetData>& list) {
  for (const AssetData& e : list) {
    const fs::path dir = world.files().CacheDir() / "bundles" / engine::BundleCache::NameOf(e.path);
    std::error_code ec;
    // No check is needed here: if the folder could not be made, the copy below fails too and
    // leaves its own error in ec.
    fs::create_directories(dir, ec);
    // substr(1) drops the path's leading character, because operator/ would discard the tree's
    // folder if its right side began with a slash. The path must not be empty, or substr throws. A
    // version of 3 is stored as "3.zip".
    fs::copy_file(fs::path(BENCH_SERVER_TREE_DIR) / "AssetBundleResources/android" / e.path.substr(1),
                  dir / (std::to_string(e.version) + ".zip"), fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
  }
  return true;
}

// Taps the running talk's balloon once its page has typed out.
void TapTalk(engine::World& world) {
  game::TalkMessage* balloon = game::TalkMessage::Instance(world);
  if (balloon == nullptr || balloon->IsClosing()) return;
  const game::TalkMessageText* text = balloon->UpdateText();
  if (text == nullptr || !text->IsComplete()) return;
  engine::SceneObject* area = balloon->object().Find("TapArea");
  engine::Button* button = area != nullptr ? area->GetComponent<engine::Button>() : nullptr;
  // A non-null button implies a non-null area, so the area needs no second check. A hidden tap
  // area is left alone, as a player could not reach it.
  if (button != nullptr && area->activeInHierarchy()) button->Click();
}

// Builds a World, seeds its cache, starts the battle and waits for input, all outside the measured
// time; only the frame loop is timed. Each failure calls SkipWithError, which does not leave the
// loop by itself, so a break follows and the cleanup at the end still runs.
void BM_AreaBattle180s(benchmark::State& state) {
  const int area = static_cast<int>(state.range(0));
  const std::vector<AssetData> list = AssetList();
  std::random_device rd;
  // The random suffix keeps runs from sharing a data or cache folder.
  const fs::path dir = fs::temp_directory_path() / ("bench_area_battles-" + std::to_string(rd()));
  int frames_run = 0;
  double wall = 0;
  std::size_t peak_bullets = 0;
  for (auto _ : state) {
    engine::WorldConfig config = bench::QuietConfig(1);
    config.persistent_dir = dir / "data";
    config.cache_dir = dir / "cache";
    engine::World world(config);
    if (list.empty() || !SeedBundles(world, list)) {
      state.SkipWithError("the built server tree's bundles did not seed the cache");
      break;
    }
    if (!game::SetupGameWorld(world, {}) || !game::Scene_BattleDirectStart::StartUp(world)) {
      state.SkipWithError("the game did not start");
      break;
    }
    // The loader may not exist yet, so one is made on demand. It gets its list before the battle
    // is requested.
    game::AssetBundleLoader* loader = game::AssetBundleLoader::Instance(world);
    if (loader == nullptr)
      loader = world.CreateObject("AssetBundleLoader")->AddComponent<game::AssetBundleLoader>();
    loader->SetList(list);
    if (!game::Scene_BattleDirectStart::RequestBattle(world, area)) {
      state.SkipWithError("the battle did not start");
      break;
    }
    const bool ready = world.RunUntil(
        [&] {
          const auto* s = game::Scene_Battle::Instance(world);
          return s != nullptr && s->State() == game::Scene_Battle::STATE::CONTROLABLE;
        },
        3600);
    if (!ready) {
      state.SkipWithError("the battle never took input");
      break;
    }
    game::BulletManager* bullets = game::BulletManager::Instance(world);
    bullets->familiar_source = [](std::vector<game::BattleCharObject*>&) {};
    engine::ManualWallClock* clock = world.manual_clock();
    // Battle time is counted from here, whatever the clock read after the start-up wait.
    const std::int64_t clock_start = clock->NowMillis();

    const Clock::time_point start = Clock::now();
    frames_run = 0;
    // The loop ends early if the battle does, so frames_run can stay below kFrames.
    for (int frame = 1; frame <= kFrames && game::Scene_Battle::IsActive(world); ++frame) {
      TapTalk(world);
      // Computed from the frame number rather than by adding a rounded step, so rounding does not
      // build up: frames 1, 2 and 3 give 16, 33 and 50 ms, and frame 60 exactly 1000.
      clock->Set(clock_start + static_cast<std::int64_t>(frame) * 1000 / kFramesPerSecond);
      world.Frame(1.0 / kFramesPerSecond);
      ++frames_run;
      // Sampled once per game second, so a shorter peak between samples can be missed.
      if (frame % 60 == 0) peak_bullets = std::max(peak_bullets, bullets->BulletList().size());
    }
    // The time includes the taps and the sampling. 10,800 frames in 2 s would report 10800 / 60 /
    // 2 = 90 times real time.
    wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(wall);
  }
  state.counters["frames"] = frames_run;
  state.counters["peak_bullets"] = static_cast<double>(peak_bullets);
  // Game seconds per wall second.
  state.counters["x_real_time"] = wall > 0 ? static_cast<double>(frames_run) / kFramesPerSecond / wall : 0;
  std::error_code ec;
  // The World was destroyed at the end of the loop body, before its folders go. With an error code
  // passed, a failed removal is ignored rather than thrown.
  fs::remove_all(dir, ec);
}
// Each area runs one whole battle, and UseManualTime makes the reported time the one given to
// SetIterationTime.
BENCHMARK(BM_AreaBattle180s)
    ->ArgName("area")
    ->Args({1001})
    ->Args({2001})
    ->Args({10101})
    ->Args({10102})
    ->Args({10103})
    ->Args({10104})
    ->Args({10105})
    ->Args({10501})
    ->Args({10502})
    ->Args({10510})
    ->Args({20101})
    ->Args({30101})
    ->Args({30102})
    ->Args({30103})
    ->Args({30104})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
