// A game killed while it saves: a child process saves a large save over and
// over and is killed (SIGKILL) at a moment drawn from a fixed seed. After each
// kill the file in place must read back whole, as one of the two saves the
// child alternates between, and the next start must remove the temporary
// files the killed saves left.
//
// INTERRUPTED_SAVE_KILLS=<n> runs n kills instead of the default.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "game/data/SaveCipher.h"
#include "game/data/SaveData.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Made-up pass phrases for tests only.
constexpr const char* kKeyPhrase = "test-key-phrase-made-up";
constexpr const char* kIvPhrase = "iv-only";
constexpr int kDefaultKills = 200;
constexpr std::uint32_t kSeed = 20240611;
// A kill falls this long after the child starts, at most: a few saves of this size.
constexpr long kMaxKillDelayMicroseconds = 20000;
constexpr int kChildStartFailed = 3;
constexpr int kChildNeverKilled = 4;

int KillCount() {
  const char* text = std::getenv("INTERRUPTED_SAVE_KILLS");
  if (text == nullptr) return kDefaultKills;
  const int n = std::atoi(text);
  return n > 0 ? n : kDefaultKills;
}

// A well-advanced player: 300 areas, 50 familiars with their loadouts, 200
// item stacks. `variant` tells the two saves apart in every record it fills.
void Fill(SaveData& s, int variant) {
  s.userData.userID = "123456789";
  s.userData.userName = variant == 0 ? "SUMMONER" : "SUMMONER-2";
  s.userData.uuid = "0123456789abcdef0123456789abcdef";
  for (int i = 0; i < 200; ++i) s.itemData.items_data->push_back({1001 + i * 7, (i * 13 + variant) % 999});
  // 10 quests of 3 worlds of 10 areas.
  for (int q = 0; q < 10; ++q) {
    QuestCoreData quest;
    quest.quest_id = 10000 + q;
    for (int wd = 0; wd < 3; ++wd) {
      QuestWorldData world;
      world.world_id = 100 + q * 3 + wd;
      world.is_open = true;
      for (int a = 0; a < 10; ++a)
        world.areas_data->push_back(
            {a + 3, a + 1 + variant, world.world_id * 100 + a, 1 + (a + variant) % 5, 500 + a, 9000 + a});
      quest.worlds_data->push_back(std::move(world));
    }
    s.questData.quests_data->push_back(std::move(quest));
  }
  for (int f = 0; f < 50; ++f) {
    s.tsukaimaData.userTsukaimas->push_back({100 + f, 30 + variant, 512.5f, 10, 10, 10});
    PlayerEquipment set;
    set.m_TsukaimaMstId = 100 + f;
    s.playerEquipmentList.dataList->push_back(set);
  }
  for (int e = 0; e < 60; ++e) s.battleData.AddDefeatEnemyCount(1000 + e, e * 3 + variant);
  for (int t = 0; t < 40; ++t) s.eventTalkData.AddPlayedEvent(t + variant);
}

// A World as the game starts it on the same data directory.
std::unique_ptr<engine::World> Start(const fs::path& root) {
  engine::WorldConfig config;
  config.resource_dir = root / "res";
  config.persistent_dir = root / "data";
  config.cache_dir = root / "cache";
  config.manual_wall_clock = true;
  config.echo_log = false;
  auto world = std::make_unique<engine::World>(config);
  world->settings().Set(SaveCipher::kKeyPhraseSetting, kKeyPhrase);
  world->settings().Set(SaveCipher::kIvPhraseSetting, kIvPhrase);
  return world;
}

// In the child: arms a timer that kills this process, then saves the two
// saves in turn until it strikes. Never returns.
[[noreturn]] void SaveUntilKilled(SaveData& first, SaveData& second, long delay_us) {
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGKILL;
  timer_t timer;
  itimerspec when{};
  when.it_value.tv_sec = delay_us / 1000000;
  when.it_value.tv_nsec = (delay_us % 1000000) * 1000 + 1;  // zero would disarm it
  if (::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0 || ::timer_settime(timer, 0, &when, nullptr) != 0)
    ::_exit(kChildStartFailed);
  for (long n = 0; n < 1000000; ++n) (n % 2 == 0 ? first : second).Save();
  ::_exit(kChildNeverKilled);
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

TEST(InterruptedSave, FileInPlaceIsAlwaysAWholeSaveAndTheNextStartRemovesTheLeftovers) {
  testing_support::TempDir root;
  auto world = Start(root.path());
  SaveData old_save(*world);
  SaveData new_save(*world);
  Fill(old_save, 0);
  Fill(new_save, 1);
  ASSERT_FALSE(old_save.SameRecords(new_save));
  ASSERT_TRUE(old_save.Save());
  const fs::path dir = old_save.filepath().parent_path();

  std::mt19937 random(kSeed);
  std::uniform_int_distribution<long> delay_us(0, kMaxKillDelayMicroseconds);
  const int kills = KillCount();
  int leftovers_seen = 0;
  for (int kill = 0; kill < kills; ++kill) {
    const long delay = delay_us(random);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) SaveUntilKilled(new_save, old_save, delay);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "kill " << kill << ": the child ended with " << status;

    const std::size_t leftovers = Names(dir).size() - 1;
    leftovers_seen += leftovers > 0 ? 1 : 0;
    auto next = Start(root.path());
    engine::MemoryLogSink log;
    next->log().AddSink(&log);
    SaveData loaded(*next);
    const auto result = loaded.Load();
    next->log().RemoveSink(&log);
    ASSERT_EQ(result, SaveData::LoadResult::Loaded) << "kill " << kill << " after " << delay << " us";
    ASSERT_TRUE(loaded.SameRecords(old_save) || loaded.SameRecords(new_save))
        << "kill " << kill << ": the file in place is neither save";
    EXPECT_EQ(log.Errors(), 0) << "kill " << kill;
    ASSERT_EQ(Names(dir), std::vector<std::string>{"game.sav"}) << "kill " << kill << ": leftovers stay";
    if (leftovers > 0) {
      EXPECT_TRUE(
          log.Contains(engine::LogLevel::Info, "removed " + std::to_string(leftovers) + " temporary files"))
          << "kill " << kill;
    }
  }
  // How often a kill fell between the write and the rename depends on the machine.
  RecordProperty("kills", kills);
  RecordProperty("kills_leaving_a_temporary_file", leftovers_seen);
}

}  // namespace
}  // namespace game
