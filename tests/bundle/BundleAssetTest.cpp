#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleAsset.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteAtlas.h"
#include "engine/resource/Resources.h"
#include "engine/resource/Template.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

std::unique_ptr<engine::Bundle> Open(const std::map<std::string, std::string>& entries) {
  return engine::Bundle::Open(bundle_test::MakeZip(entries), "things.unity3d");
}

// A template from a bundle entry passes the resource loader's checks and is
// named "<bundle>:<entry>"; the exact entry name wins over name + ".json".
TEST(BundleAsset, TemplateFromAnEntryTakesTheResourceChecks) {
  const struct {
    std::map<std::string, std::string> entries;
    bool loads;
    std::string path_or_error;
  } cases[] = {
      {{{"Bullet1.json", R"({"name": "B"})"}}, true, "things.unity3d:Bullet1.json"},
      {{{"Bullet1", R"({"name": "Exact"})"}, {"Bullet1.json", "{}"}}, true, "things.unity3d:Bullet1"},
      {{{"Bullet1.json", "[1, 2]"}}, false, "template things.unity3d:Bullet1.json: not a JSON object tree"},
      {{{"Bullet1.json", "{\"name\": "}}, false, "template things.unity3d:Bullet1.json"},
      {{{"Other.json", "{}"}}, false, "bundle asset 'things.unity3d:Bullet1' is not in the bundle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path_or_error);
    testing_support::TestWorld w;
    const auto bundle = Open(c.entries);
    ASSERT_NE(bundle, nullptr);
    const engine::TemplateRef t = engine::LoadBundleTemplate(*bundle, "Bullet1", w->log());
    ASSERT_EQ(t != nullptr, c.loads);
    if (c.loads) {
      EXPECT_EQ(t->path, c.path_or_error);
      EXPECT_EQ(t->tree, nlohmann::json::parse(c.entries.count("Bullet1") ? c.entries.at("Bullet1")
                                                                          : c.entries.at("Bullet1.json")));
      EXPECT_EQ(w.log.Errors(), 0);
    } else {
      EXPECT_TRUE(w.log.Contains(engine::LogLevel::Error, c.path_or_error));
    }
  }
}

// A clip entry is a wave file or a clip description, whichever the bundle has.
TEST(BundleAsset, ClipFromAWaveOrADescription) {
  testing_support::TestWorld w;
  const auto described = Open({{"se_a.json", R"({"length": 0.5, "frequency": 22050, "channels": 1})"}});
  const engine::AudioClipRef a = engine::LoadBundleClip(*described, "se_a", w->log());
  ASSERT_NE(a, nullptr);
  EXPECT_DOUBLE_EQ(a->length, 0.5);
  EXPECT_EQ(a->name, "things.unity3d:se_a.json");
  const auto broken = Open({{"se_b.wav", "RIFF...."}});
  EXPECT_EQ(engine::LoadBundleClip(*broken, "se_b", w->log()), nullptr);
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Error, "audio clip things.unity3d:se_b.wav"));
}

// The atlas JSON: a sprite per named entry ("atlas/image"), defaults for
// what an entry leaves out or gives wrongly, the first entry of a name kept;
// no "sprites" list is no atlas.
TEST(SpriteAtlas, ParsesSpritesWithDefaultsAndRefusesATextWithoutThem) {
  testing_support::TestWorld w;
  const auto atlas = engine::SpriteAtlas::Parse(R"({"sprites": [
      {"name": "a", "size": [32, 16], "pivot": [0, 1], "color": {"r": 0.5, "a": 0.25}},
      {"name": "b", "size": [8], "pivot": "middle"},
      {"size": [4, 4]},
      {"name": "a", "size": [1, 1]}]})",
                                                "orbs", "SpriteAtlas/orbs", w->log());
  ASSERT_TRUE(atlas.has_value());
  EXPECT_EQ(atlas->Size(), 2u);
  const engine::AtlasSprite* a = atlas->Find("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, "orbs/a");
  EXPECT_FLOAT_EQ(a->size.x, 32);
  EXPECT_FLOAT_EQ(a->size.y, 16);
  EXPECT_FLOAT_EQ(a->pivot.y, 1);
  EXPECT_FLOAT_EQ(a->color.r, 0.5f);
  EXPECT_FLOAT_EQ(a->color.g, 1.0f);
  EXPECT_FLOAT_EQ(a->color.a, 0.25f);
  const engine::AtlasSprite* b = atlas->Find("b");
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->pivot.x, 0.5f) << "a bad pivot keeps the default";
  EXPECT_EQ(atlas->Find("c"), nullptr);
  EXPECT_GE(w.log.Errors(), 3) << "the short size, the bad pivot and the nameless entry";

  for (const char* text : {R"({"frames": []})", "[]", "not json"}) {
    EXPECT_FALSE(engine::SpriteAtlas::Parse(text, "orbs", "SpriteAtlas/orbs", w->log()).has_value()) << text;
  }
  const auto bundle = Open({{"orbs.json", R"({"sprites": [{"name": "x"}]})"}});
  const auto from_bundle = engine::SpriteAtlas::FromBundle(*bundle, "orbs", w->log());
  ASSERT_TRUE(from_bundle.has_value());
  EXPECT_NE(from_bundle->Find("x"), nullptr);
}

}  // namespace
