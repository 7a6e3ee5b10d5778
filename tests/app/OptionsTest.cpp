#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

std::optional<app::Options> Parse(std::vector<std::string> args, std::string* error = nullptr) {
  return app::ParseOptions(args, "res", error);
}

TEST(Options, WellFormedValuesAreRead) {
  const auto o = Parse({"--frames", "120", "--seed", "18446744073709551615", "--battle", "1001", "--set",
                        "frame_rate=1", "--realtime", "--input", "s.json"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->frames, 120);
  EXPECT_EQ(o->FrameCount(), 120);
  EXPECT_EQ(o->seed, 18446744073709551615ull);
  EXPECT_EQ(o->battle_area, 1001);
  EXPECT_EQ(o->overrides, std::vector<std::string>{"frame_rate=1"});
  EXPECT_TRUE(o->realtime);
  EXPECT_EQ(o->resource_dir, "res");
  const auto s = Parse({"--seconds", "2.5"});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->FrameCount(), 150);
  EXPECT_EQ(Parse({})->FrameCount(), 300) << "five seconds by default";
  EXPECT_EQ(Parse({"--talk", "3"})->talk_place, 3);
}

// Each is refused whole, with the flag and the value named: nothing is read
// as a prefix ("1e3" is not 1), and nothing out of range reaches a conversion.
TEST(Options, MalformedOrOutOfRangeValuesAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--frames", "1e3"},  {"--frames", "-1"},   {"--frames", "12x"},
      {"--frames", ""},     {"--frames", "+5"},   {"--frames", "99999999999999999999"},
      {"--seconds", "nan"}, {"--seconds", "inf"}, {"--seconds", "1e300"},
      {"--seconds", "-2"},  {"--seed", "-1"},     {"--seed", "1.5"},
      {"--battle", "0"},    {"--battle", "-7"},   {"--battle", "10x"},
      {"--talk", "0"},      {"--talk", "4"},      {"--frames"},
      {"--bogus"},
  };
  for (const auto& args : cases) {
    std::string error;
    EXPECT_FALSE(Parse(args, &error)) << args[0];
    EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    if (args.size() > 1 && !args[1].empty()) {
      EXPECT_NE(error.find("'" + args[1] + "'"), std::string::npos) << error;
    }
  }
}

}  // namespace

namespace {

// --tutorial makes the tutorial battle of area 1001, and nothing else.
TEST(Options, TutorialGoesWithTheTutorialArea) {
  const auto o = Parse({"--battle", "1001", "--tutorial"});
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->tutorial);
  EXPECT_FALSE(Parse({"--battle", "1001"})->tutorial);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--tutorial"},
                                               std::vector<std::string>{"--battle", "10101", "--tutorial"}}) {
    std::string error;
    EXPECT_FALSE(Parse(args, &error));
    EXPECT_NE(error.find("--tutorial"), std::string::npos) << error;
  }
}

}  // namespace

namespace {

// A --set is refused, with the key named, unless a setting of that name
// exists and the value is of its kind; nothing is left to "run on with the
// defaults".
TEST(Options, SettingOverridesMustNameASettingAndFitItsKind) {
  struct Case {
    const char* arg;
    const char* named;  // in the error
  };
  const Case refused[] = {
      {"nosuch.key=1", "nosuch.key"},                              // no such setting
      {"net.allow_loopback_http=yes", "net.allow_loopback_http"},  // a boolean takes true or false
      {"net.allow_loopback_http=1", "net.allow_loopback_http"},
      {"net.allow_loopback_http=\"true\"", "net.allow_loopback_http"},
      {"net.api_timeout=ten", "net.api_timeout"},  // a string where a number is
      {"net.api_timeout=\"10\"", "net.api_timeout"},
      {"net.api_timeout=", "net.api_timeout"},
      {"frame_rate=2.5", "frame_rate"},          // a whole number
      {"frame_rate=99999999999", "frame_rate"},  // beyond an int
      {"store.ios_id=[1]", "store.ios_id"},
      {"Frame_Rate=60", "Frame_Rate"},  // names are exact
      {"frame_rate", "frame_rate"},     // no '='
      {"=1", "empty key"},
  };
  for (const Case& c : refused) {
    std::string error;
    EXPECT_FALSE(Parse({"--set", c.arg}, &error)) << c.arg;
    EXPECT_NE(error.find("--set"), std::string::npos) << error;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
  // A secret's value is never echoed, even when its key is mistyped.
  std::string error;
  EXPECT_FALSE(Parse({"--set", "save.key_phrse=hidden-words"}, &error));
  EXPECT_EQ(error.find("hidden-words"), std::string::npos) << error;

  // Accepted, and kept as the settings will read them: a text setting takes
  // its value as written, quoted or not.
  const auto o = Parse({"--set", "net.allow_loopback_http=true", "--set", "net.api_timeout=2.5", "--set",
                        "frame_rate=30", "--set", "ads.user_code=3719046", "--set",
                        "url.api=\"http://127.0.0.1:5/\"", "--set", "url.resource=http://127.0.0.1:5/"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->overrides,
            (std::vector<std::string>{"net.allow_loopback_http=true", "net.api_timeout=2.5", "frame_rate=30",
                                      "ads.user_code=\"3719046\"", "url.api=\"http://127.0.0.1:5/\"",
                                      "url.resource=\"http://127.0.0.1:5/\""}));
}

TEST(Options, LogLevelWindowAndHeadless) {
  EXPECT_EQ(Parse({})->log_level, engine::LogLevel::Info);
  EXPECT_EQ(Parse({"--log-level", "debug"})->log_level, engine::LogLevel::Debug);
  EXPECT_EQ(Parse({"--log-level", "error"})->log_level, engine::LogLevel::Error);
  EXPECT_EQ(Parse({"--quiet"})->log_level, engine::LogLevel::Warning);
  EXPECT_TRUE(Parse({"--headless"})->headless);
  EXPECT_TRUE(Parse({"--window"})->realtime);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--log-level", "verbose"}, std::vector<std::string>{"--log-level", "INFO"},
        std::vector<std::string>{"--window", "--headless"}}) {
    std::string error;
    EXPECT_FALSE(Parse(args, &error)) << args[1];
    EXPECT_NE(error.find(args[0]), std::string::npos) << error;
  }
}

// The help names every flag the command line takes (and the run script's
// own), each with an example, and the exit codes.
TEST(Options, HelpListsEveryFlagAndTheExitCodes) {
  const std::string help = app::HelpText();
  for (const char* flag : {"--frames", "--seconds", "--realtime", "--seed", "--set", "--data-dir",
                           "--resources", "--battle", "--tutorial", "--talk", "--input", "--window",
                           "--headless", "--snapshot", "--log-level", "--quiet", "--help", "--server"}) {
    const std::string f(flag);
    EXPECT_TRUE(help.find("\n  " + f + " ") != std::string::npos ||
                help.find("\n  " + f + ",") != std::string::npos)
        << flag << " is not listed";
    std::size_t uses = 0;
    for (std::size_t at = help.find(f); at != std::string::npos; at = help.find(f, at + 1)) ++uses;
    if (f != "--help") EXPECT_GE(uses, 2u) << flag << " has no example";
  }
  for (const char* code : {"  0  ", "  1  ", "  2  "}) EXPECT_NE(help.find(code), std::string::npos) << code;
  // Every flag the help lists is one the command line takes.
  for (const char* flag : {"--realtime", "--tutorial", "--window", "--headless", "--quiet", "--help"})
    EXPECT_TRUE(Parse({flag, "--battle", "1001"})) << flag;
}

}  // namespace
