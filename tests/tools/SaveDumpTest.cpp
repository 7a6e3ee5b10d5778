#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "game/data/SaveCipher.h"
#include "game/data/SaveData.h"
#include "game/data/SaveJson.h"
#include "tests/support/TestWorld.h"
#include "tools/save_tool/SaveDumpInstances.h"

namespace {

namespace fs = std::filesystem;

// Made-up pass phrases for tests only.
constexpr const char* kKeyPhrase = "test-key-phrase-made-up";
constexpr const char* kIvPhrase = "iv-only";
constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

class SaveDumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w->settings().Set(game::SaveCipher::kKeyPhraseSetting, kKeyPhrase);
    w->settings().Set(game::SaveCipher::kIvPhraseSetting, kIvPhrase);
  }
  fs::path File() const { return w.world->files().PersistentDir() / "game.sav"; }

  testing_support::TestWorld w;
};

TEST_F(SaveDumpTest, TextThatIsNotUtf8IsDumpedWithReplacementCharacters) {
  game::SaveData save(*w);
  const std::string bad_name = std::string("bad\xff\xfe") + "name";  // bytes that are never UTF-8
  save.userData.userName = bad_name;
  save.userData.userID = std::string("cut\xe3\x81");  // a sequence cut short
  save.userData.saveDataVersion = std::string("1.0.5");
  save.configData.volumeBGM = 0.5f;
  ASSERT_TRUE(save.Save());
  EXPECT_THROW((void)game::SaveToJson(save).dump(2), nlohmann::json::type_error) << "the fault this guards";

  const save_tool::DumpResult dumped = save_tool::DumpSaveFile(*w, File());
  ASSERT_TRUE(dumped.ok) << dumped.error;
  const auto back = nlohmann::ordered_json::parse(dumped.text, nullptr, false);
  ASSERT_FALSE(back.is_discarded()) << "the dump is valid JSON in valid UTF-8";
  EXPECT_EQ(back["userData"]["userName"], std::string("bad") + kReplacement + kReplacement + "name");
  EXPECT_EQ(back["userData"]["userID"], std::string("cut") + kReplacement);
  EXPECT_EQ(back["userData"]["saveDataVersion"], "1.0.5");
  EXPECT_EQ(back["configData"]["volumeBGM"], 0.5);
  EXPECT_EQ(back.begin().key(), "userData") << "records in declaration order";

  // The game itself keeps the bytes as they are.
  game::SaveData loaded(*w);
  ASSERT_EQ(loaded.Load(), game::SaveData::LoadResult::Loaded);
  EXPECT_EQ(loaded.userData.userName, bad_name);
}

TEST_F(SaveDumpTest, FilesThatDoNotDumpNameTheFileAndStayAsTheyWere) {
  fs::create_directories(File().parent_path());
  const struct {
    const char* name;
    const char* bytes;  // null: no file
    const char* error;
  } kCases[] = {
      {"missing.sav", nullptr, "missing.sav: cannot be read"},
      {"plain.sav", "not a save", "plain.sav (10 bytes) does not decipher"},
  };
  for (const auto& c : kCases) {
    const fs::path file = File().parent_path() / c.name;
    if (c.bytes) std::ofstream(file, std::ios::binary) << c.bytes;
    const save_tool::DumpResult dumped = save_tool::DumpSaveFile(*w, file);
    EXPECT_FALSE(dumped.ok) << c.name;
    EXPECT_NE(dumped.error.find(c.error), std::string::npos) << dumped.error;
    EXPECT_EQ(dumped.error.find(kKeyPhrase), std::string::npos) << c.name;
    if (c.bytes) {
      EXPECT_EQ(*w->files().ReadAll(file), c.bytes) << c.name;
    }
  }
  w->settings().Set(game::SaveCipher::kKeyPhraseSetting, "");
  const save_tool::DumpResult no_phrase = save_tool::DumpSaveFile(*w, File().parent_path() / "plain.sav");
  EXPECT_FALSE(no_phrase.ok);
  EXPECT_NE(no_phrase.error.find("save.key_phrase"), std::string::npos) << no_phrase.error;
}

}  // namespace
