#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteAtlas.h"
#include "engine/resource/Resources.h"
#include "game/GameSetup.h"
#include "game/data/MenuGameData.h"
#include "game/frame/SpriteAtlasLoader.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/TestWorld.h"

using game::AtlasSprite;
using game::SpriteAtlasLoader;

namespace {

// A World with a scene atlas loader, a bundle server and, when asked for, a
// built-in "SpriteAtlas/bullet" whose sprites are 8 x 8 (the shipped atlas,
// which its bundle carries, has other sizes).
struct AtlasRig {
  explicit AtlasRig(bool built_in_copy = false) {
    game::RegisterGameTypes(world->types());
    if (built_in_copy) {
      const auto p = world->resources().Root() / "SpriteAtlas/bullet.json";
      std::filesystem::create_directories(p.parent_path());
      std::ofstream(p) << R"({"sprites": [{"name": "bullet_120207_01", "size": [8, 8]}]})";
    }
    loader = world->CreateObject("Atlases")->AddComponent<SpriteAtlasLoader>();
  }
  // Records each answer: the sprite's name and width, or "-".
  SpriteAtlasLoader::LoadFinishEvent Keep() {
    return [this](const AtlasSprite* s) {
      answers.push_back(s != nullptr ? s->name + "@" + std::to_string(static_cast<int>(s->size.x)) : "-");
    };
  }
  testing_support::TestWorld world;
  bundle_test::WorldBundles bundles{*world};
  SpriteAtlasLoader* loader = nullptr;
  std::vector<std::string> answers;
};

int ShippedWidth(int index) {
  const auto atlas = nlohmann::json::parse(bundle_test::ContentText("SpriteAtlas/bullet.json"));
  return atlas["sprites"][index]["size"][0].get<int>();
}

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
