// The save path as the game runs it: encode, encipher and write the whole
// save, and read it back, for a well-advanced player (300 areas, 50
// familiars with their loadouts, 200 item stacks).
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <msgpack.hpp>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "game/data/GlobalData.h"
#include "game/data/SaveCipher.h"
#include "game/data/SaveData.h"
#include "tests/support/LibraryPack.h"

namespace {

namespace fs = std::filesystem;

struct SaveBench {
  SaveBench() {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("bench_save-" + std::to_string(rd()));
    engine::WorldConfig config;
    config.resource_dir = BENCH_RESOURCE_DIR;
    config.persistent_dir = dir / "data";
    config.cache_dir = dir / "cache";
    config.manual_wall_clock = true;
    config.echo_log = false;
    world = std::make_unique<engine::World>(config);
    world->settings().Set(game::SaveCipher::kKeyPhraseSetting, "bench-key-phrase-made-up-x");
    world->settings().Set(game::SaveCipher::kIvPhraseSetting, "bench-iv-phrase-made");
    Fill(world->State<game::GlobalData>().SaveData);
  }
  ~SaveBench() {
    world.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  static void Fill(game::SaveData& s) {
    s.userData.userID = "123456789";
    s.userData.userName = "SUMMONER";
    s.userData.uuid = "0123456789abcdef0123456789abcdef";
    for (int i = 0; i < 200; ++i) s.itemData.items_data->push_back({1001 + i * 7, i * 13 % 999});
    // 10 quests of 3 worlds of 10 areas.
    for (int q = 0; q < 10; ++q) {
      game::QuestCoreData quest;
      quest.quest_id = 10000 + q;
      for (int wd = 0; wd < 3; ++wd) {
        game::QuestWorldData world;
        world.world_id = 100 + q * 3 + wd;
        world.is_open = true;
        for (int a = 0; a < 10; ++a)
          world.areas_data->push_back({a + 3, a + 1, world.world_id * 100 + a, 1 + a % 5, 500 + a, 9000 + a});
        quest.worlds_data->push_back(std::move(world));
      }
      s.questData.quests_data->push_back(std::move(quest));
    }
    for (int f = 0; f < 50; ++f) {
      s.tsukaimaData.userTsukaimas->push_back({100 + f, 30, 512.5f, 10, 10, 10});
      game::PlayerEquipment set;
      set.m_TsukaimaMstId = 100 + f;
      s.playerEquipmentList.dataList->push_back(set);
    }
    for (int e = 0; e < 60; ++e) s.battleData.AddDefeatEnemyCount(1000 + e, e * 3);
    for (int t = 0; t < 40; ++t) s.eventTalkData.AddPlayedEvent(t);
  }

  fs::path dir;
  std::unique_ptr<engine::World> world;
};

// The baseline: the same records packed by a bare msgpack-cxx packer into
// its own buffer, walking the same field descriptions and writing the same
// bytes (tests/support/LibraryPack.h), with no pre-encoded keys and no
// writer of ours.
using BarePacker = ::msgpack::packer<::msgpack::sbuffer>;

// The buffer policy is the save encoder's: each pack reserves the previous
// pack's size and an eighth more.
void BM_SaveEncodeBareBaseline(benchmark::State& state) {
  SaveBench b;
  const game::SaveData& save = b.world->State<game::GlobalData>().SaveData;
  std::size_t last_size = 0;
  auto pack = [&] {
    ::msgpack::sbuffer buf(last_size + last_size / 8);
    BarePacker pk(buf);
    testing_support::PackAsTheLibraryDoes(pk, buf, save);
    last_size = buf.size();
    return buf;
  };
  if (const ::msgpack::sbuffer check = pack();
      std::string_view(check.data(), check.size()) != save.Serialize())
    state.SkipWithError("the bare pack's bytes differ from the save encoder's");
  for (auto _ : state) {
    ::msgpack::sbuffer packed = pack();
    benchmark::DoNotOptimize(packed.data());
  }
  state.counters["bytes"] = static_cast<double>(last_size);
}
BENCHMARK(BM_SaveEncodeBareBaseline)->Unit(benchmark::kMicrosecond);

void BM_SaveEncode(benchmark::State& state) {
  SaveBench b;
  const game::SaveData& save = b.world->State<game::GlobalData>().SaveData;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string packed = save.Serialize();
    bytes = packed.size();
    benchmark::DoNotOptimize(packed);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveEncode)->Unit(benchmark::kMicrosecond);

// Encode, encipher and write atomically (temporary file, sync, rename).
void BM_SaveWrite(benchmark::State& state) {
  SaveBench b;
  game::SaveData& save = b.world->State<game::GlobalData>().SaveData;
  for (auto _ : state) {
    if (!save.Save()) state.SkipWithError("save failed");
  }
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(save.filepath()));
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);

// Read, decipher, decode and migrate.
void BM_SaveLoad(benchmark::State& state) {
  SaveBench b;
  game::SaveData& save = b.world->State<game::GlobalData>().SaveData;
  if (!save.Save()) state.SkipWithError("save failed");
  game::SaveData loaded(*b.world);
  for (auto _ : state) {
    if (loaded.Load() != game::SaveData::LoadResult::Loaded) state.SkipWithError("load failed");
  }
  if (!loaded.SameRecords(save)) state.SkipWithError("records differ after loading");
}
BENCHMARK(BM_SaveLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
