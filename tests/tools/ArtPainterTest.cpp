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

namespace {

// The picture's covered pixels.
std::vector<bool> Cover(const content_builder::Canvas& c) {
  std::vector<bool> out(static_cast<std::size_t>(c.w) * c.h);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = c.px[i * 4 + 3] > 0.5f;
  return out;
}
double Differ(const std::vector<bool>& a, const std::vector<bool>& b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
  return static_cast<double>(n) / static_cast<double>(a.size());
}

// A boss's parts are pictures of those parts (a head, a wing, legs, a tail,
// an arm, a fist, a crown, a cape, a coffin, a hand...), each its own shape, the
// left wing the right one mirrored; a name without a part word (a walking
// enemy's frame) is left to the whole-creature painter.
TEST(ArtPainter, BossPartsArePaintedAsTheirParts) {
  content_builder::Art art;
  art.element_colours[1] = {0.92f, 0.30f, 0.22f};
  art.enemies[100131] = {1, 6, false};
  const char* parts[] = {"head_open", "head_close",     "body",    "wing_l_rest_01", "wing_r_rest_01", "legs",
                         "tail",      "arm_l",          "fist_l",  "lava_front_01",  "crown",          "cape",
                         "coffin",    "figure_idle_01", "crystal", "handl"};
  std::vector<std::vector<bool>> covers;
  for (const char* part : parts) {
    content_builder::Canvas c(64, 64);
    EXPECT_TRUE(content_builder::PaintPart(c, art, std::string("enemy/enemy_100131_") + part, "100131"))
        << part;
    covers.push_back(Cover(c));
  }
  for (std::size_t a = 0; a < covers.size(); ++a)
    for (std::size_t b = a + 1; b < covers.size(); ++b)
      if (!(a == 0 && b == 1)) {  // the open and shut heads differ only at the jaw
        EXPECT_GT(Differ(covers[a], covers[b]), 0.04) << parts[a] << " looks like " << parts[b];
      }
  std::vector<bool> mirrored(covers[4].size());
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) mirrored[y * 64 + x] = covers[4][y * 64 + (63 - x)];
  EXPECT_LT(Differ(covers[3], mirrored), 0.03) << "the left wing is the right one mirrored";
  content_builder::Canvas walker(64, 64);
  EXPECT_FALSE(content_builder::PaintPart(walker, art, "enemy_001010/enemy_001010_front_01", "001010"));
}

// Every picture that the templates and atlases of the bosses built of parts
// name is painted by the parts painter, none by the whole-creature one.
TEST(ArtPainter, BossesBuiltOfPartsPointAtPicturesOfTheirOwn) {
  const fs::path content = TEST_CONTENT_DIR;
  const auto description = content_builder::ReadJson(content / "Sprites" / "art.json");
  ASSERT_TRUE(description);
  const nlohmann::json families = description->value("families", nlohmann::json::array());
  int named = 0;
  for (const std::string& name : content_builder::UsedSpriteNames(content)) {
    bool boss = false;
    for (const char* id :
         {"enemy_100121", "enemy_100131", "enemy_100132", "enemy_100141", "enemy_100152", "enemy_101123"})
      boss = boss || name.find(id) != std::string::npos;
    if (!boss) continue;
    ++named;
    std::string look;
    for (const auto& f : families) {
      std::string id;
      if (content_builder::MatchArtPattern(f.value("pattern", ""), name, &id)) {
        look = f.value("look", "");
        break;
      }
    }
    EXPECT_EQ(look, "parts") << name;
  }
  EXPECT_GT(named, 40);
}

}  // namespace
