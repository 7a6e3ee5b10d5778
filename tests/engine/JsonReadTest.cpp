#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/codec/JsonRecord.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Brackets(int levels) {
  return std::string(static_cast<std::size_t>(levels), '[') +
         std::string(static_cast<std::size_t>(levels), ']');
}

// {"a":{"a":...1...}} nested `levels` deep.
std::string NestedObjects(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"a":)";
  return text + "1" + std::string(static_cast<std::size_t>(levels), '}');
}

TEST(ParseOutsideJson, RefusesWhatWouldStopTheGameWithItsPlace) {
  const struct {
    std::string text;
    const char* reason;  // empty: parses
  } kCases[] = {
      {R"({"a": [1, {"b": "x"}]})", ""},
      {Brackets(256), ""},
      {R"({"frame_rate": 1e400})", "number out of range at byte 16"},
      {"[-1e400]", "number out of range at byte 2"},
      {"[1e-400]", ""},  // an underflow reads as zero
      {R"({"pass": "hunter2", oops})", "malformed JSON at byte"},
      {"[\"\xff\"]", "malformed JSON at byte"},
      {"", "malformed JSON at byte 1"},
      {Brackets(257), "nested deeper than 256 levels at byte 257"},
      {NestedObjects(200000), "nested deeper than 256 levels at byte 1281"},
      {Brackets(200000).substr(0, 200000), "nested deeper than 256 levels at byte 257"},
      // Brackets inside strings do not nest, escaped quotes included; an
      // escaped backslash ends its escape.
      {"[\"" + std::string(1000, '[') + "\"]", ""},
      {R"(["\")" + std::string(300, '[') + "\"]", ""},
      {R"(["\\",)" + Brackets(300) + "]", "nested deeper than 256 levels at byte 262"},
  };
  for (const auto& c : kCases) {
    const std::string shown = c.text.substr(0, 40);
    std::string reason = "untouched";
    std::optional<nlohmann::json> parsed;
    EXPECT_NO_THROW(parsed = ParseOutsideJson(c.text, &reason)) << shown;
    if (*c.reason == '\0') {
      EXPECT_TRUE(parsed.has_value()) << shown << ": " << reason;
      EXPECT_EQ(reason, "untouched") << shown;
      continue;
    }
    EXPECT_FALSE(parsed.has_value()) << shown;
    EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << shown << ": " << reason;
    EXPECT_EQ(reason.find("hunter2"), std::string::npos) << "a reason never quotes the text";
    EXPECT_EQ(ParseOutsideJson(c.text, nullptr), std::nullopt) << shown;
  }
}

TEST(ParseOutsideJson, LogsTheSourceAndTheReason) {
  MemoryLogSink sink;  // outlives the log that writes to it
  Log log;
  log.SetEcho(false);
  log.AddSink(&sink);
  EXPECT_FALSE(ParseOutsideJson(NestedObjects(100000), "scene 'Deep' (scenes/Deep.json)", log));
  ASSERT_EQ(sink.Entries().size(), 1u);
  EXPECT_EQ(sink.Entries()[0].level, LogLevel::Error);
  EXPECT_EQ(sink.Entries()[0].line,
            "scene 'Deep' (scenes/Deep.json): nested deeper than 256 levels at byte 1281");
  sink.Clear();
  EXPECT_TRUE(ParseOutsideJson(R"({"ok": true})", "x", log));
  EXPECT_TRUE(sink.Entries().empty());
}

TEST(ReadTextFile, NamesWhyAFileCannotBeRead) {
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "plain.json") << "{}";
  std::ofstream(dir.path() / "empty.json");
  fs::create_directories(dir.path() / "folder.json");
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.json").c_str(), 0600), 0);
  const struct {
    const char* name;
    std::optional<std::string> text;
    const char* reason;
  } kCases[] = {
      {"plain.json", "{}", ""},
      {"empty.json", "", ""},
      {"folder.json", std::nullopt, "is a directory"},
      {"pipe.json", std::nullopt, "is not a regular file"},  // and no wait for a writer
      {"missing.json", std::nullopt, "cannot be opened: No such file or directory"},
  };
  for (const auto& c : kCases) {
    std::string reason;
    EXPECT_EQ(ReadTextFile(dir.path() / c.name, &reason), c.text) << c.name;
    EXPECT_EQ(reason, c.reason) << c.name;
  }
}

TEST(ReadJson, AnIntegerOutOfRangeIsLoggedAndGivesTheFallback) {
  MemoryLogSink sink;  // outlives the log that writes to it
  Log log;
  log.SetEcho(false);
  log.AddSink(&sink);
  const struct {
    const char* json;
    int expected;
    bool logged;
  } kCases[] = {
      {R"({"layer": 7})", 7, false},
      {R"({"layer": -3.7})", -3, false},
      {R"({"layer": 2147483647})", 2147483647, false},
      {R"({"layer": 2147483648})", -1, true},
      {R"({"layer": -5000000000})", -1, true},
      {R"({"layer": 1e300})", -1, true},
      {R"({"layer": -1e300})", -1, true},
  };
  for (const auto& c : kCases) {
    sink.Clear();
    const auto node = nlohmann::json::parse(c.json);
    EXPECT_EQ(ReadJson<int>(node, "layer", -1, log, "Prefabs/X: object 'T'"), c.expected) << c.json;
    if (c.logged) {
      ASSERT_EQ(sink.Entries().size(), 1u) << c.json;
      EXPECT_EQ(sink.Entries()[0].line, "Prefabs/X: object 'T': 'layer' is out of range");
    } else {
      EXPECT_TRUE(sink.Entries().empty()) << c.json;
    }
  }
}

struct Row {
  int id = 0;
  std::string name;
  static auto Fields() { return std::make_tuple(Field("id", &Row::id), Field("name", &Row::name)); }
};

TEST(JsonRecordReadList, RefusedTextIsAnErrorNotAThrow) {
  const struct {
    std::string text;
    const char* error;  // empty: one row read
  } kCases[] = {
      {R"([{"id": 1, "name": "a"}])", ""},
      {R"([{"id": 1e400}])", "not valid JSON: number out of range at byte 9"},
      {"[" + NestedObjects(200000) + "]", "not valid JSON: nested deeper than 256 levels at byte"},
      {R"([{"id": 1,)", "not valid JSON: malformed JSON at byte"},
      {R"({"id": 1})", "not a JSON array"},
  };
  for (const auto& c : kCases) {
    std::string error;
    int row_errors = 0;
    std::optional<std::vector<Row>> rows;
    EXPECT_NO_THROW(
        rows = json::ReadList<Row>(c.text, error, [&](std::size_t, const std::string&) { ++row_errors; }));
    EXPECT_EQ(row_errors, 0);
    if (*c.error == '\0') {
      ASSERT_TRUE(rows) << error;
      EXPECT_EQ(rows->size(), 1u);
      continue;
    }
    EXPECT_FALSE(rows) << c.text.substr(0, 40);
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The bounds of 64-bit integers read from JSON: 2^63 is one past the largest
// signed value, whatever form the number takes, and never converts.
TEST(JsonIntegerRange, SixtyFourBitBoundsHoldForEveryNumberForm) {
  const struct {
    const char* json;
    bool fits_signed;
    bool fits_unsigned;
  } kCases[] = {
      {"9223372036854775807", true, true},
      {"9223372036854775808", false, true},
      {"9223372036854775808.0", false, true},
      {"9.3e18", false, true},
      {"-9223372036854775808", true, false},
      {"-9223372036854775808.0", true, false},
      {"-9.3e18", false, false},
      {"18446744073709551615", false, true},
      {"18446744073709551616.0", false, false},
      {"1e300", false, false},
      {"-0.5", true, true},
      {"4611686018427387904.0", true, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.json);
    const auto j = nlohmann::json::parse(c.json);
    EXPECT_EQ(FitsInteger<std::int64_t>(j), c.fits_signed);
    EXPECT_EQ(FitsInteger<std::uint64_t>(j), c.fits_unsigned);
    // The record reads want whole numbers; a fraction is refused before its range.
    std::int64_t s = 7;
    std::string error;
    const bool whole = j.is_number_integer() || std::trunc(j.get<double>()) == j.get<double>();
    EXPECT_EQ(json::Read(j, s, error), c.fits_signed && whole) << error;
    std::uint64_t u = 7;
    EXPECT_EQ(json::Read(j, u, error), c.fits_unsigned && whole) << error;
  }
}

}  // namespace
}  // namespace engine
