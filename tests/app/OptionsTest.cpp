#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

std::optional<app::Options> Parse(std::vector<std::string> args, std::string* error = nullptr) {
  return app::ParseOptions(args, "res", error);
}

TEST(Options, WellFormedValuesAreRead) {
  const auto o = Parse({"--frames", "120", "--seed", "18446744073709551615", "--battle", "1001", "--set",
                        "a=1", "--realtime", "--input", "s.json"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->frames, 120);
  EXPECT_EQ(o->FrameCount(), 120);
  EXPECT_EQ(o->seed, 18446744073709551615ull);
  EXPECT_EQ(o->battle_area, 1001);
  EXPECT_EQ(o->overrides, std::vector<std::string>{"a=1"});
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
