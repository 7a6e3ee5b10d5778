#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/frame/SpriteAtlasLoader.h"
#include "tests/frame/SpriteAtlasLoaderTestSupport.h"
#include "tests/net/NetWait.h"

using frame_test::AtlasRig;
using game::SpriteAtlasLoader;

namespace {

// A failed atlas answers every request waiting for it with nothing, drops
// its mark, and a later request loads it anew.
TEST(SpriteAtlasLoader, FailedAtlasAnswersItsWaitersWithNothing) {
  enum class Fault { NotListed, Always404, NoAtlasEntry };
  for (Fault fault : {Fault::NotListed, Fault::Always404, Fault::NoAtlasEntry}) {
    SCOPED_TRACE(static_cast<int>(fault));
    AtlasRig rig;
    if (fault == Fault::Always404) {
      rig.bundles.AddContent(SpriteAtlasLoader::kBundlePath, "bullet", "SpriteAtlas/bullet.json");
      rig.bundles.server.Fail("/AssetBundleResources/android/spriteatlas/bullet.unity3d", -1);
    }
    if (fault == Fault::NoAtlasEntry)
      rig.bundles.Add(SpriteAtlasLoader::kBundlePath, "bullet", {{"other.json", R"({"sprites": []})"}});
    for (int i = 0; i < 3; ++i) rig.loader->CreateSprite("bullet", "bullet_120207_01", rig.Keep());
    ASSERT_TRUE(net_test::RunUntilNet(*rig.world, [&] { return rig.answers.size() == 3; }));
    EXPECT_EQ(rig.answers, (std::vector<std::string>{"-", "-", "-"}));
    EXPECT_FALSE(rig.loader->IsLoading("bullet")) << "the mark goes";
    EXPECT_EQ(rig.loader->PendingCount(), 0u);
    EXPECT_TRUE(rig.world.log.Contains(engine::LogLevel::Error, "atlas 'bullet' came from no bundle"));
    rig.loader->CreateSprite("bullet", "bullet_120207_01", rig.Keep());
    ASSERT_TRUE(net_test::RunUntilNet(*rig.world, [&] { return rig.answers.size() == 4; }));
    EXPECT_EQ(rig.loader->LoadsStarted(), 2) << "tried anew, not left waiting";
  }
}

}  // namespace
