#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/data/MenuGameData.h"
#include "game/frame/SpriteAtlasLoader.h"
#include "tests/frame/SpriteAtlasLoaderTestSupport.h"
#include "tests/net/NetWait.h"

using frame_test::AtlasRig;
using frame_test::ShippedWidth;
using game::AtlasSprite;
using game::SpriteAtlasLoader;

namespace {

// Where an atlas comes from: the tutorial takes the built-in one and never
// asks the bundles; otherwise the bundle, and the built-in copy when no
// bundle answers (offline play).
TEST(SpriteAtlasLoader, TutorialTakesTheBuiltInAtlasAndOfflinePlayFallsBackToIt) {
  const std::string bundled = "bullet/bullet_120207_01@" + std::to_string(ShippedWidth(0));
  const struct {
    bool tutorial;
    bool server_up;
    std::string want;
    int requests;
  } cases[] = {
      {true, true, "bullet/bullet_120207_01@8", 0},
      {false, true, bundled, 1},
      {false, false, "bullet/bullet_120207_01@8", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want + (c.tutorial ? " tutorial" : ""));
    AtlasRig rig(true);
    game::MenuGameData::Instance(*rig.world).IsTutorial = c.tutorial;
    rig.bundles.AddContent(SpriteAtlasLoader::kBundlePath, "bullet", "SpriteAtlas/bullet.json");
    if (!c.server_up) rig.bundles.server.Fail("/AssetBundleResources/android/spriteatlas/bullet.unity3d", -1);
    rig.loader->CreateSprite("bullet", "bullet_120207_01", rig.Keep());
    ASSERT_TRUE(net_test::RunUntilNet(*rig.world, [&] { return rig.answers.size() == 1; }));
    EXPECT_EQ(rig.answers[0], c.want);
    EXPECT_EQ(rig.bundles.server.Total(), c.requests);
  }
}

}  // namespace
