#include <gtest/gtest.h>

#include <string>

#include "engine/codec/Utf16.h"

namespace {

struct Utf16Case {
  std::string text;
  std::size_t length;
  std::size_t cut;     // units asked of Utf16Prefix
  std::string prefix;  // what it gives
};

TEST(Utf16, LengthCountsUnitsAndPrefixCutsOnlyBetweenCodePoints) {
  const std::string kana = "\xE3\x81\x82\xE3\x81\x84";  // two BMP code points of three bytes
  const std::string clef = "\xF0\x9D\x84\x9E";          // U+1D11E: a surrogate pair
  const Utf16Case cases[] = {
      {"", 0, 3, ""},
      {"abc", 3, 2, "ab"},
      {"abc", 3, 9, "abc"},
      {kana, 2, 1, "\xE3\x81\x82"},
      {"a" + clef + "b", 4, 2, "a"},  // the pair is not split
      {"a" + clef + "b", 4, 3, "a" + clef},
      {"\xFF"
       "a",
       2, 1, "\xFF"},              // a malformed byte is one unit
      {"\xE3\x81", 2, 1, "\xE3"},  // a truncated sequence: one unit a byte
  };
  for (const Utf16Case& c : cases) {
    EXPECT_EQ(engine::Utf16Length(c.text), c.length) << c.text;
    EXPECT_EQ(std::string(engine::Utf16Prefix(c.text, c.cut)), c.prefix) << c.text << " cut " << c.cut;
  }
}

}  // namespace
