/*
 * Gives Load and Save files, paths and settings they cannot work with, and checks the disk, the
 * records and the log afterwards. For a damaged file, Load keeps the bytes under a numbered name
 * beside the save, starts a new game and saves that in its place, so the next Load succeeds. A
 * missing pass phrase takes another path: the file stays as it is and nothing is saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "tests/data/SaveFileTestSupport.h"

namespace game {
namespace {

using namespace save_file_test;

TEST_F(SaveFileTest, DamagedFilesAreKeptAsideByteForByteAndANewGameStarts) {
  const std::string good = Encipher(save().Serialize());
  // Dropping 5 bytes leaves a broken last block. Dropping 16 leaves whole blocks, so the length
  // alone does not give the damage away. Other entries are enciphered with the right phrases and
  // can fail only later, as MessagePack or as records.
  const struct {
    const char* name;
    std::string bytes;
  } kDamaged[] = {
      {"empty", ""},
      {"cut inside a block", good.substr(0, good.size() - 5)},
      {"cut at a block boundary", good.substr(0, good.size() - 16)},
      {"another key", *SaveCipher("another-key-phrase", "another-iv").Encrypt(save().Serialize())},
      {"not MessagePack", Encipher("this is a plain text, not a save")},
      {"not a map", Encipher(mp::Encode(std::vector<int>{1, 2, 3}))},
      {"wrong value kind", Encipher("\x81\xa8userData\x81\xadtutorialState\xa1x")},
      {"plain text", "{\"userData\": {}}"},
  };
  for (const auto& c : kDamaged) {
    // A new world for each case keeps the expected name at damaged-1 and the expected error count
    // at one.
    testing_support::TestWorld fresh;
    ASSERT_TRUE(Prepare(*fresh));
    const fs::path file = fresh->files().PersistentDir() / "game.sav";
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load opens the file.
    std::ofstream(file, std::ios::binary) << c.bytes;

    SaveData& s = fresh->State<GlobalData>().SaveData;
    // This value does two jobs: Load has to clear it from memory, and no log line may contain it.
    s.userData.uuid = "account-pass-1234";
    EXPECT_EQ(s.Load(), SaveData::LoadResult::Recovered) << c.name;
    ExpectNewGame(s);
    EXPECT_EQ(s.userData.uuid, "") << c.name;

    const fs::path aside = file.parent_path() / "game.sav.damaged-1";
    ASSERT_TRUE(fs::exists(aside)) << c.name;
    EXPECT_EQ(*fresh->files().ReadAll(aside), c.bytes) << c.name;
    EXPECT_EQ(fresh.log.Errors(), 1) << c.name;
    EXPECT_TRUE(fresh.log.Contains(engine::LogLevel::Error, "game.sav.damaged-1")) << c.name;
    for (const auto& e : fresh.log.Entries()) {
      for (const std::string secret : {kKeyPhrase, kIvPhrase, "account-pass-1234"})
        EXPECT_EQ(e.line.find(secret), std::string::npos) << c.name << ": a log line holds a secret";
    }

    SaveData again(*fresh);  // the new game was saved in its place
    EXPECT_EQ(again.Load(), SaveData::LoadResult::Loaded) << c.name;
    EXPECT_TRUE(again.SameRecords(s)) << c.name;
  }
}

// After the first round a new game lies in place and damaged-1 is taken. The second file must get
// the next number and not overwrite the one kept before.
TEST_F(SaveFileTest, SecondDamagedFileIsKeptUnderTheNextFreeName) {
  for (const char* bytes : {"first", "second"}) {
    WriteFile(bytes);
    EXPECT_EQ(save().Load(), SaveData::LoadResult::Recovered);
  }
  EXPECT_EQ(ReadFile(File().parent_path() / "game.sav.damaged-1"), "first");
  EXPECT_EQ(ReadFile(File().parent_path() / "game.sav.damaged-2"), "second");
}

TEST_F(SaveFileTest, UnwritableFileIsLoggedAndTheGameGoesOn) {
  fs::create_directories(File().parent_path());
  // The save's parent path is a regular file, so no directory or file can be made below it,
  // whatever the user's permissions.
  std::ofstream(File().parent_path() / "blocker") << "a file where a directory should be";
  save().SetFilePath(File().parent_path() / "blocker" / "game.sav");
  save().userData.uuid = "account-pass-1234";
  EXPECT_FALSE(save().Save());
  EXPECT_EQ(w.log.Errors(), 1);
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Error, "SaveData.Save: not saved"));
  ExpectNoSecretLogged("account-pass-1234");
}

TEST_F(SaveFileTest, MissingPassPhraseLeavesTheFileUntouched) {
  ASSERT_EQ(save().Load(), SaveData::LoadResult::NewGame);
  const std::string before = ReadFile(File());
  w->settings().Set(SaveCipher::kIvPhraseSetting, "");
  SaveData s(*w);
  // NewGame and not Recovered: without the phrase the file cannot be judged, so it is not treated
  // as damaged. Save then has to refuse, or the new game would replace a good save.
  EXPECT_EQ(s.Load(), SaveData::LoadResult::NewGame);
  ExpectNewGame(s);
  EXPECT_FALSE(s.Save());
  EXPECT_EQ(ReadFile(File()), before);
  EXPECT_FALSE(fs::exists(File().parent_path() / "game.sav.damaged-1"));
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Error, "\"save.iv_phrase\" is missing or empty"));
}

}  // namespace
}  // namespace game
