#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The content builder is an executable of its own; its sprite painter's name
// matching and the list of used sprites are built into this test from its
// source (the painting itself is checked on the built resource tree).
#include "tools/content_builder/ArtPainter.cpp"
#include "tools/content_builder/BuildOutput.cpp"

namespace fs = std::filesystem;

namespace {

TEST(ArtPainter, PatternsMatchNamesAndTakeTheirNumber) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
    const char* id;
  };
  const Case cases[] = {
      {"enemy_<id>/enemy_<id>_*", "enemy_001010/enemy_001010_front_02", true, "001010"},
      {"enemy_<id>/enemy_<id>_*", "enemy_001010/enemy_001020_front_02", false, ""},  // the two numbers differ
      {"enemy/enemy_<id>", "enemy/enemy_990010", true, "990010"},
      {"enemy/enemy_<id>", "enemy/enemy_990010_body", false, ""},
      {"damage_number/num_<d>", "damage_number/num_7", true, "7"},
      {"damage_number/num_<d>", "damage_number/num_12", false, ""},
      {"ui_button", "ui_button", true, ""},
      {"ui_button", "ui_buttons", false, ""},
      {"icon_item/*", "icon_item/", true, ""},
      {"battle/shadow*", "battle/shadow2", true, ""},
      {"<id>", "", false, ""},
  };
  for (const Case& c : cases) {
    std::string id;
    EXPECT_EQ(content_builder::MatchArtPattern(c.pattern, c.name, &id), c.match)
        << c.pattern << " " << c.name;
    if (c.match) {
      EXPECT_EQ(id, c.id) << c.pattern << " " << c.name;
    }
  }
}

// Every sprite the content names has a picture in the built resource tree:
// painted from its description, or one of the content's own.
TEST(ArtPainter, EverySpriteOfTheContentHasAPicture) {
  const fs::path content = TEST_CONTENT_DIR, res = TEST_RESOURCE_DIR;
  const std::vector<std::string> used = content_builder::UsedSpriteNames(content);
  ASSERT_GT(used.size(), 300u);
  for (const char* name : {"ui_button", "ui_window", "damage_number/num_0", "battle/shadow1",
                           "enemy_001010/enemy_001010_front_01", "tsukaima/chara_000100"})
    EXPECT_NE(std::find(used.begin(), used.end(), name), used.end()) << name;
  // Names of child objects in other fields are no sprites.
  EXPECT_EQ(std::find(used.begin(), used.end(), "Body"), used.end());
  std::vector<std::string> without;
  for (const std::string& name : used)
    if (!fs::exists(res / "Sprites" / (name + ".png"))) without.push_back(name);
  EXPECT_TRUE(without.empty()) << without.size() << " without a picture, the first " << without.front();
  // The nine-sliced pictures carry their borders.
  const auto borders = content_builder::ReadFile(res / "Sprites" / "borders.json");
  ASSERT_TRUE(borders);
  const nlohmann::json j = nlohmann::json::parse(*borders);
  EXPECT_GT(j.value("ui_button", 0), 0);
  EXPECT_GT(j.value("ui_window", 0), 0);
}

}  // namespace
