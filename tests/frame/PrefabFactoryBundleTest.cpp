#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/resource/Template.h"
#include "game/GameSetup.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/frame/PrefabFactoryTestSupport.h"
#include "tests/net/NetWait.h"
#include "tests/support/TestWorld.h"

using frame_test::PrefabFactoryTest;
using game::PrefabFactory;
using game::PrefabName;
using Kind = game::PrefabFactory::PrefabType;
using testing_support::TestWorld;

namespace {

TEST_F(PrefabFactoryTest, OfflineCopyAmongTheBuiltInResourcesWinsOverTheBundle) {
  Write("AssetBundleResources/Prefabs/ItemIcon/ItemIcon000001", "Offline");
  bundle_test::WorldBundles bundles(*world);
  bundles.Add("Prefabs/ItemIcon/", "ItemIcon000001", {{"ItemIcon000001.json", R"({"name":"FromBundle"})"}});
  Calls calls;
  PrefabFactory::CreateFromAssetBundle(*world, "ItemIcon000001", Kind::ItemIcon, calls.Event());
  world->RunFrames(2);
  ASSERT_EQ(calls.count, 1);
  EXPECT_EQ(calls.last->name(), "Offline");
  EXPECT_EQ(bundles.server.Total(), 0) << "the bundle is never consulted";
}

// A template that ships only in its bundle (the shipped bullet's own file
// as its one entry) arrives from it, whole, through both ways in.
TEST_F(PrefabFactoryTest, BundleOnlyTemplateArrivesFromItsBundle) {
  bundle_test::WorldBundles bundles(*world);
  bundles.AddContent("Prefabs/Bullet/", PrefabName::Bullet(1000), "Prefabs/Bullet/Bullet001000.json");
  ASSERT_FALSE(world->resources().Exists("Prefabs/Bullet/Bullet001000"))
      << "in no place of the resource tree";
  Calls calls;
  PrefabFactory::CreateFromAssetBundle(*world, PrefabName::Bullet(1000), Kind::Bullet, calls.Event());
  engine::TemplateRef alone;
  bool answered = false;
  PrefabFactory::LoadTemplate(*world, "Bullet001000", Kind::Bullet, false, [&](engine::TemplateRef t) {
    alone = std::move(t);
    answered = true;
  });
  EXPECT_EQ(calls.count, 0) << "never inside the call";
  ASSERT_TRUE(net_test::RunUntilNet(*world, [&] { return calls.count == 1 && answered; }));
  ASSERT_NE(calls.last, nullptr);
  const auto shipped = nlohmann::json::parse(bundle_test::ContentText("Prefabs/Bullet/Bullet001000.json"));
  EXPECT_EQ(calls.last->name(), shipped.value("name", std::string()));
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->tree, shipped);
  EXPECT_NE(alone->path.find("bullet001000.unity3d:Bullet001000.json"), std::string::npos) << alone->path;
  EXPECT_EQ(bundles.loader->CacheLoads(), 1) << "the two requests share one open bundle";
  EXPECT_EQ(world.log.Errors(), 0);
}

// Without its bundle a template is not found, even when the plain "Prefabs/"
// tree holds the name: the factory calls back once with nothing, on a later
// frame, and writes one warning.
TEST_F(PrefabFactoryTest, WithoutItsBundleATemplateIsNullEvenWhenThePlainTreeHoldsIt) {
  enum class Bundles { NoLoader, NotListed, Listed404, WithoutTheEntry };
  for (Bundles kind : {Bundles::NoLoader, Bundles::NotListed, Bundles::Listed404, Bundles::WithoutTheEntry}) {
    TestWorld w;
    game::RegisterGameTypes(w->types());
    w->CreateObject("Services")->AddComponent<PrefabFactory>();
    const std::string name = "MonsterIcon0000000" + std::to_string(static_cast<int>(kind));
    const auto plain = w->resources().Root() / ("Prefabs/MonsterIcon/" + name + ".json");
    std::filesystem::create_directories(plain.parent_path());
    std::ofstream(plain) << R"({"name":"Plain"})";
    std::optional<bundle_test::WorldBundles> bundles;
    if (kind != Bundles::NoLoader) bundles.emplace(*w);
    if (kind == Bundles::NotListed) bundles->Add("Prefabs/MonsterIcon/", "Other", {{"Other.json", "{}"}});
    if (kind == Bundles::Listed404) {
      bundles->Add("Prefabs/MonsterIcon/", name, {{name + ".json", "{}"}});
      bundles->server.Fail(
          "/AssetBundleResources/android/prefabs/monstericon/" + bundle_test::BundleFileName("", name), -1);
    }
    if (kind == Bundles::WithoutTheEntry) bundles->Add("Prefabs/MonsterIcon/", name, {{"Else.json", "{}"}});
    int count = 0;
    engine::SceneObject* last = reinterpret_cast<engine::SceneObject*>(1);
    PrefabFactory::CreateFromAssetBundle(*w, name, Kind::MonsterIcon, [&](engine::SceneObject* o) {
      ++count;
      last = o;
    });
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(net_test::RunUntilNet(*w, [&] { return count != 0; })) << static_cast<int>(kind);
    w->RunFrames(3);
    EXPECT_EQ(count, 1) << static_cast<int>(kind);
    EXPECT_EQ(last, nullptr) << static_cast<int>(kind);
    int warnings = 0;
    for (const auto& e : w.log.Entries())
      warnings += e.level == engine::LogLevel::Warning &&
                  e.line.find("PrefabFactory: template 'MonsterIcon/" + name) != std::string::npos;
    EXPECT_EQ(warnings, 1) << static_cast<int>(kind);
  }
}

}  // namespace
