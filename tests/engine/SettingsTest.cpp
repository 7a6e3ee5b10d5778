/*
 * Checks how Settings fills a flat table of keys and JSON values from files, key=value texts and
 * JSON objects, and how its typed getters read the table back. Each source replaces the keys it
 * names and keeps the others, while a refused source leaves the table as it was. The file tests
 * write real files into a directory that lives for one test, because LoadFile takes a path; the
 * remaining tests need only a Settings object of their own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Json.h"
#include "engine/core/Settings.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run in parallel processes out of each
    // other's directory.
    dir_ = fs::temp_directory_path() / ("settings_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that died before TearDown may have left under the same name; remove_all
    // accepts a path that does not exist.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned. Binary mode keeps the bytes as given, so offsets in error texts match
    // the literals.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }
  fs::path dir_;
};

TEST_F(SettingsFileTest, LaterFilesReplaceEarlierValues) {
  Settings s;
  std::string error;
  ASSERT_TRUE(
      s.LoadFile(Write("a.json", R"({"frame_rate": 60, "server.url": "http://127.0.0.1", "x": 1})"), &error));
  // This file names only frame_rate and master.key_phrase, so server.url and x must survive from
  // a.json. A dotted name is one whole key, not a path into nested objects.
  ASSERT_TRUE(s.LoadFile(Write("b.json", R"({"frame_rate": 30, "master.key_phrase": "k"})"), &error));
  EXPECT_EQ(s.GetInt("frame_rate"), 30);
  EXPECT_EQ(s.GetString("server.url"), "http://127.0.0.1");
  EXPECT_EQ(s.GetString("master.key_phrase"), "k");
  EXPECT_EQ(s.GetInt("x"), 1);
}

// {"a":{"a":...1...}} nested `levels` deep.
std::string NestedObjects(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "{\"a\":";
  return text + "1" + std::string(static_cast<std::size_t>(levels), '}');
}

TEST_F(SettingsFileTest, BadFileIsAnErrorAndChangesNothing) {
  enum class Kind { File, Missing, Directory };
  // Far past the limit of 256, so the load has to give up at the limit instead of following all
  // 200000 levels.
  const std::string deep = NestedObjects(200000);
  const struct {
    const char* name;
    Kind kind;
    std::string text;
    const char* reason;  // the fault named after the path
  } kCases[] = {
      {"missing.json", Kind::Missing, "", "cannot be opened: No such file or directory"},
      {"settings.json", Kind::Directory, "", "is a directory"},
      {"array.json", Kind::File, "[1, 2]", "top level is not an object"},
      {"number.json", Kind::File, "5", "top level is not an object"},
      {"broken.json", Kind::File, R"({"frame_rate": 30, "master.key_phrase": "hunter2)",
       "malformed JSON at byte"},
      {"empty.json", Kind::File, "", "malformed JSON at byte 1"},
      {"huge.json", Kind::File, R"({"master.key_phrase": "hunter2", "frame_rate": 1e400})",
       "number out of range at byte 48"},
      {"deep.json", Kind::File, R"({"master.key_phrase": "hunter2", "x": )" + deep + "}",
       "nested deeper than 256 levels at byte"},
  };
  for (const auto& c : kCases) {
    Settings s;
    s.Set("frame_rate", 60);
    // A Missing case goes on with this path while nothing exists there.
    fs::path path = dir_ / c.name;
    if (c.kind == Kind::File) path = Write(c.name, c.text);
    if (c.kind == Kind::Directory) fs::create_directories(path);
    std::string error;
    EXPECT_FALSE(s.LoadFile(path, &error)) << c.name;
    // rfind from position 0 can match only at the start, so this is a prefix test. Offsets count
    // from 1: in huge.json the number 1e400 begins at byte 48.
    EXPECT_EQ(error.rfind("settings file " + path.string() + ": " + c.reason, 0), 0u) << error;
    EXPECT_EQ(error.find("hunter2"), std::string::npos) << "an error text must not quote values";
    // broken.json gives frame_rate 30 before its fault, so 60 here means that values read ahead of
    // an error are not applied.
    EXPECT_EQ(s.GetInt("frame_rate"), 60) << c.name;
    EXPECT_FALSE(s.Has("master.key_phrase"));
    // The error pointer is optional, and a failing load must cope without it.
    EXPECT_FALSE(s.LoadFile(path, nullptr));
    // The next good file still loads.
    ASSERT_TRUE(s.LoadFile(Write("good.json", R"({"frame_rate": 30})"), &error)) << error;
    EXPECT_EQ(s.GetInt("frame_rate"), 30) << c.name;
  }
}

// The text splits at the first '=', so the url value keeps its own '='. The rest is stored as JSON
// if it parses and as a plain string if not: 30 becomes a number, but 007 stays text because JSON
// numbers have no leading zeros.
TEST(Settings, OverrideParsesJsonElsePlainString) {
  const struct {
    const char* text;
    const char* key;
    nlohmann::json expected;
  } kCases[] = {
      {"frame_rate=30", "frame_rate", 30},
      {"speed=1.5", "speed", 1.5},
      {"debug=true", "debug", true},
      {"name=\"quoted\"", "name", "quoted"},
      {"url=http://host:8080/a?b=c", "url", "http://host:8080/a?b=c"},
      {"empty=", "empty", ""},
      {"obj={\"a\":1}", "obj", {{"a", 1}}},
      {"a.b.c=x y", "a.b.c", "x y"},
      {"n=007", "n", "007"},
  };
  for (const auto& c : kCases) {
    Settings s;
    std::string error;
    ASSERT_TRUE(s.ApplyOverride(c.text, &error)) << c.text;
    ASSERT_NE(s.Find(c.key), nullptr) << c.text;
    EXPECT_EQ(*s.Find(c.key), c.expected) << c.text;
  }
}

TEST(Settings, OverrideReplacesAndRejectsMalformed) {
  Settings s;
  s.Set("frame_rate", 60);
  std::string error;
  ASSERT_TRUE(s.ApplyOverride("frame_rate=30", &error));
  EXPECT_EQ(s.GetInt("frame_rate"), 30);
  // One level over the limit. Such a value is refused, not kept as a plain string like other text
  // that fails to parse.
  const std::string too_deep = "frame_rate=" + std::string(257, '[') + std::string(257, ']');
  // too_deep stays last because the check after the loop reads the error left by the final pass.
  for (const std::string& bad : {std::string("frame_rate"), std::string("=5"), std::string(), too_deep}) {
    error.clear();
    EXPECT_FALSE(s.ApplyOverride(bad, &error)) << bad.substr(0, 20);
    EXPECT_FALSE(error.empty());
  }
  EXPECT_NE(error.find("nested deeper than 256 levels"), std::string::npos) << error;
  EXPECT_EQ(s.GetInt("frame_rate"), 30);
  ASSERT_TRUE(s.ApplyOverride("deep=" + std::string(256, '[') + std::string(256, ']'), &error));
  EXPECT_TRUE(s.Find("deep")->is_array());
  EXPECT_FALSE(s.Has(""));
}

TEST(Settings, WrongTypeOrMissingGivesDefault) {
  Settings s;
  ASSERT_TRUE(
      s.Merge({{"i", 7}, {"d", 2.5}, {"b", true}, {"s", "text"}, {"big", 5000000000LL}, {"neg", -3}}));
  EXPECT_EQ(s.GetInt("i"), 7);
  EXPECT_EQ(s.GetInt("neg"), -3);
  // A fraction is not cut to 2; the getter falls back to the default.
  EXPECT_EQ(s.GetInt("d", -1), -1);
  EXPECT_EQ(s.GetInt("s", -1), -1);
  // 5000000000 does not fit a 32-bit int, so the default comes back instead of a wrapped number.
  EXPECT_EQ(s.GetInt("big", -1), -1);
  EXPECT_EQ(s.GetInt("nope", -1), -1);
  EXPECT_DOUBLE_EQ(s.GetDouble("d"), 2.5);
  // The other direction is allowed, since an integer widens to a double.
  EXPECT_DOUBLE_EQ(s.GetDouble("i"), 7.0);
  EXPECT_DOUBLE_EQ(s.GetDouble("s", 9.5), 9.5);
  EXPECT_TRUE(s.GetBool("b"));
  EXPECT_TRUE(s.GetBool("i", true));
  EXPECT_FALSE(s.GetBool("s"));
  EXPECT_EQ(s.GetString("s"), "text");
  EXPECT_EQ(s.GetString("i", "dflt"), "dflt");
  EXPECT_EQ(s.GetString("nope", "dflt"), "dflt");
  EXPECT_TRUE(s.Has("s"));
  EXPECT_FALSE(s.Has("nope"));
  EXPECT_EQ(s.Find("nope"), nullptr);
}

TEST(Settings, MergeRefusesNonObject) {
  Settings s;
  s.Set("k", 1);
  EXPECT_FALSE(s.Merge(nlohmann::json::array({1, 2})));
  EXPECT_FALSE(s.Merge(5));
  EXPECT_EQ(s.GetInt("k"), 1);
  EXPECT_TRUE(s.Merge({{"k", 2}}));
  EXPECT_EQ(s.GetInt("k"), 2);
}

}  // namespace
}  // namespace engine
