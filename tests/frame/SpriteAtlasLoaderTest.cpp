#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/draw/SpriteAtlas.h"
#include "game/frame/SpriteAtlasLoader.h"
#include "tests/frame/SpriteAtlasLoaderTestSupport.h"
#include "tests/net/NetWait.h"

using frame_test::AtlasRig;
using frame_test::ShippedWidth;
using game::AtlasSprite;
using game::SpriteAtlasLoader;

namespace {

// Three requests for an atlas not loaded make one bundle load; the waiting
// ones are served once it is in; a loaded atlas then answers inside the
// call, from the sprite cache; the loader's end takes its sprites along.
TEST(SpriteAtlasLoader, ThreeRequestsLoadAnAtlasOnceAndALoadedOneAnswersInsideTheCall) {
  AtlasRig rig;
  rig.bundles.AddContent(SpriteAtlasLoader::kBundlePath, "bullet", "SpriteAtlas/bullet.json");
  std::vector<engine::RoutineId> handles;
  for (const char* image : {"bullet_120207_01", "bullet_120207_02", "bullet_120207_03"})
    handles.push_back(rig.loader->CreateSprite("bullet", image, rig.Keep()));
  EXPECT_TRUE(rig.answers.empty()) << "an atlas still loading never answers inside the call";
  for (engine::RoutineId h : handles) EXPECT_NE(h, 0u);
  ASSERT_TRUE(net_test::RunUntilNet(*rig.world, [&] { return rig.answers.size() == 3; }));
  const std::string w1 = std::to_string(ShippedWidth(1));
  EXPECT_EQ(rig.answers,
            (std::vector<std::string>{"bullet/bullet_120207_01@" + std::to_string(ShippedWidth(0)),
                                      "bullet/bullet_120207_02@" + w1,
                                      "bullet/bullet_120207_03@" + std::to_string(ShippedWidth(2))}));
  EXPECT_EQ(rig.loader->LoadsStarted(), 1);
  EXPECT_EQ(rig.bundles.server.Total(), 1);
  EXPECT_EQ(rig.loader->PendingCount(), 0u);

  rig.answers.clear();
  const AtlasSprite* seen = nullptr;
  const engine::RoutineId handle =
      rig.loader->CreateSprite("bullet", "bullet_120207_02", [&](const AtlasSprite* s) { seen = s; });
  EXPECT_EQ(handle, 0u) << "served at once: no routine";
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen, rig.loader->GetSprite("bullet", "bullet_120207_02")) << "from the sprite cache";
  EXPECT_EQ(rig.loader->CreateSprite("bullet", "no_such_image", rig.Keep()), 0u);
  EXPECT_EQ(rig.answers, (std::vector<std::string>{"-"}));
  EXPECT_EQ(rig.loader->LoadsStarted(), 1);
  EXPECT_GT(rig.loader->CachedSprites(), 0u);
  EXPECT_EQ(rig.world.log.Errors(), 1) << "the missing image alone";
  const engine::SpriteAtlasShelf& shelf = rig.world->State<engine::SpriteAtlasShelf>();
  EXPECT_NE(shelf.Find("bullet"), nullptr) << "held for the view while loaded";

  rig.world->DestroyNow(&rig.loader->object());
  EXPECT_EQ(shelf.Find("bullet"), nullptr) << "taken off with its loader";
  EXPECT_EQ(SpriteAtlasLoader::Instance(*rig.world), nullptr);
  auto* next = rig.world->CreateObject("Atlases")->AddComponent<SpriteAtlasLoader>();
  EXPECT_FALSE(next->IsLoaded("bullet")) << "a new scene's loader starts empty";
  EXPECT_EQ(next->CachedSprites(), 0u);
}

}  // namespace
