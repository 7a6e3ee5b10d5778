/*
 * Follows the temporary files that interrupted saves leave beside game.sav. A save is written
 * under a temporary name and then renamed, so a failure before the rename leaves the previous file
 * whole. A Load that can read the save removes such leftovers, while one that finds it missing or
 * damaged keeps them. They then go at the next Load, which finds the new game in place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/data/SaveFileTestSupport.h"

namespace game {
namespace {

using namespace save_file_test;

TEST_F(SaveFileTest, InterruptedSaveLeavesThePreviousSaveReadable) {
  ASSERT_EQ(save().Load(), SaveData::LoadResult::NewGame);
  const std::string before = ReadFile(File());
  // The new game was saved with one of item 7001. These 50 exist only in memory, so reading back 1
  // at the end proves that the older file was loaded.
  save().itemData.AddItem(*w, 7001, 50);
  w->files().SetFailBeforeRenameForTest(true);
  EXPECT_FALSE(save().Save());
  w->files().SetFailBeforeRenameForTest(false);
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Error, "previous file kept"));
  EXPECT_EQ(ReadFile(File()), before);

  // A temporary file left by a crash beside the save changes nothing either.
  std::ofstream(File().parent_path() / ".game.sav.tmp-1-1", std::ios::binary) << "half a save";
  SaveData other(*w);
  ASSERT_EQ(other.Load(), SaveData::LoadResult::Loaded);
  EXPECT_EQ(other.itemData.SearchItem(7001)->amount, 1);
}

// What interrupted saves leave beside the save, and names that only look alike.
const char* const kLeftovers[] = {".game.sav.tmp-1-1", ".game.sav.tmp-4242-17", ".game.sav.tmp-99-3"};
// Each name misses the pattern in one respect: a letter after the last number, no leading dot,
// another suffix, or one number where two are needed.
const char* const kForeign[] = {".game.sav.tmp-1-1x", "game.sav.tmp-2-2", ".game.sav.bak", ".game.sav.tmp-5"};

TEST_F(SaveFileTest, LeftoversOfInterruptedSavesGoOnceTheSaveHasLoaded) {
  ASSERT_EQ(save().Load(), SaveData::LoadResult::NewGame);
  const std::string before = ReadFile(File());
  for (const char* name : kLeftovers) std::ofstream(File().parent_path() / name, std::ios::binary) << "half";
  for (const char* name : kForeign) std::ofstream(File().parent_path() / name, std::ios::binary) << "theirs";

  SaveData other(*w);
  ASSERT_EQ(other.Load(), SaveData::LoadResult::Loaded);
  EXPECT_TRUE(other.SameRecords(save()));
  // Removing leftovers must not rewrite the save itself.
  EXPECT_EQ(ReadFile(File()), before);
  for (const char* name : kLeftovers) EXPECT_FALSE(fs::exists(File().parent_path() / name)) << name;
  for (const char* name : kForeign) EXPECT_EQ(ReadFile(File().parent_path() / name), "theirs") << name;
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Info,
                             "removed 3 temporary files of interrupted saves beside " + File().string()));
  // Finding leftovers is ordinary, so the clean-up is reported as information and raises neither
  // warning nor error.
  EXPECT_EQ(w.log.Errors(), 0);
  EXPECT_EQ(w.log.Warnings(), 0);
}

// When the save in place cannot be used, a leftover may hold the only progress there is, so Load
// must not delete it in that run.
TEST_F(SaveFileTest, LeftoversStayWhileTheSaveInPlaceIsMissingOrDamaged) {
  const struct {
    const char* name;
    std::optional<std::string> file;  // none: no file in place
    SaveData::LoadResult result;
  } kCases[] = {
      {"missing", std::nullopt, SaveData::LoadResult::NewGame},
      {"damaged", std::string("not a save"), SaveData::LoadResult::Recovered},
  };
  for (const auto& c : kCases) {
    testing_support::TestWorld fresh;
    ASSERT_TRUE(Prepare(*fresh));
    const fs::path dir = fresh->files().PersistentDir();
    fs::create_directories(dir);
    // Without a value no file is written, which gives NewGame; with one, the unreadable file gives
    // Recovered.
    if (c.file) std::ofstream(dir / "game.sav", std::ios::binary) << *c.file;
    for (const char* name : kLeftovers) std::ofstream(dir / name, std::ios::binary) << "maybe the progress";
    SaveData s(*fresh);
    EXPECT_EQ(s.Load(), c.result) << c.name;
    for (const char* name : kLeftovers)
      EXPECT_EQ(*fresh->files().ReadAll(dir / name), "maybe the progress") << c.name << ": " << name;

    // The Load above saved a new game, so this one succeeds and clears the leftovers. They are
    // therefore kept only until the next successful Load.
    SaveData next(*fresh);  // the next start finds the new game in place
    ASSERT_EQ(next.Load(), SaveData::LoadResult::Loaded) << c.name;
    for (const char* name : kLeftovers) EXPECT_FALSE(fs::exists(dir / name)) << c.name << ": " << name;
  }
}

}  // namespace
}  // namespace game
