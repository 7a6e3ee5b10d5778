#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "engine/core/Settings.h"
#include "game/data/SaveCipher.h"
#include "tests/data/SaveFileWorldSetup.h"
#include "tests/support/Bytes.h"

namespace game {
namespace {

using namespace save_file_test;
using testing_support::Hex;
namespace fs = std::filesystem;

TEST(SaveCipher, KeyAndVectorRepeatOrCutThePhrase) {
  const struct {
    std::string phrase;
    std::string bytes;
  } kCases[] = {
      {"abc", "abcabcabcabcabca"},
      {"exactly-16-bytes", "exactly-16-bytes"},
      {"longer-than-sixteen-bytes", "longer-than-sixt"},
      {"\xc3\xa9t\xc3\xa9",
       "\xc3\xa9t\xc3\xa9\xc3\xa9t\xc3\xa9\xc3\xa9t\xc3\xa9\xc3"},  // UTF-8 bytes, not characters
      {"", ""},
  };
  for (const auto& c : kCases)
    EXPECT_TRUE(SaveCipher::BytesFromPhrase(c.phrase) == c.bytes) << "case " << c.phrase.size();
}

TEST(SaveCipher, MatchesTheOpensslCommandLine) {
  // The expected text came from the command line:
  //   printf 'known answer of the save cipher' | openssl enc -aes-128-cbc
  //     -K 746573742d6b65792d7068726173652d -iv 69762d6f6e6c7969762d6f6e6c796976 | xxd -p
  const SaveCipher cipher(kKeyPhrase, kIvPhrase);
  const auto text = cipher.Encrypt("known answer of the save cipher");
  ASSERT_TRUE(text);
  EXPECT_EQ(Hex(*text), "17bd0b2eb5998518480378ebeb39ba87912bd043ae48c3f751442e4101b56808");
  EXPECT_EQ(cipher.Decrypt(*text), "known answer of the save cipher");
}

TEST(SaveCipher, GameSettingsHoldBothPhrasesOfTheirLengths) {
  engine::Settings settings;
  std::string error;
  ASSERT_TRUE(settings.LoadFile(fs::path(TEST_CONTENT_DIR) / "settings.json", &error)) << error;
  const std::regex words("[a-z]+(-[a-z]+)*");
  const std::string key = settings.GetString(SaveCipher::kKeyPhraseSetting);
  const std::string iv = settings.GetString(SaveCipher::kIvPhraseSetting);
  EXPECT_EQ(key.size(), 27u);
  EXPECT_EQ(iv.size(), 21u);
  EXPECT_TRUE(std::regex_match(key, words));  // the value itself is never printed
  EXPECT_TRUE(std::regex_match(iv, words));
}

}  // namespace
}  // namespace game
