#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "game/battle/effects/BattleParticleFactory.h"
#include "game/battle/effects/BattleParticleObject.h"
#include "game/battle/effects/BattleShadow.h"
#include "game/battle/effects/BattleShadowFactory.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/MenuGameData.h"
#include "game/frame/PrefabFactory.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/TestWorld.h"

using game::BattleParticleFactory;
using game::BattleShadowFactory;
using game::Scene_Battle;
using State = game::Scene_Battle::STATE;

namespace {

bool Controlable(engine::World& world) {
  const Scene_Battle* scene = Scene_Battle::Instance(world);
  return scene != nullptr && scene->State() == State::CONTROLABLE;
}

// A demo battle of area 1001 on the built resources, started as the game
// executable's --battle flag starts it.
TEST(BattleEffectsLoading, BattleStartsWithBothPoolsFilled) {
  struct Case {
    bool tutorial;
    std::size_t shadows;
    std::size_t effects;
  };
  for (const Case c : {Case{false, 4, 11}, Case{true, 1, 5}}) {
    SCOPED_TRACE(c.tutorial ? "tutorial" : "area 1001");
    testing_support::GameWorld w;
    ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*w));
    ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*w, 1001));
    game::MenuGameData::Instance(*w).IsTutorial = c.tutorial;
    ASSERT_TRUE(w->RunUntil([&] { return Controlable(*w); }, 600));
    BattleShadowFactory* shadows = BattleShadowFactory::Instance(*w);
    BattleParticleFactory* effects = BattleParticleFactory::Instance(*w);
    ASSERT_NE(shadows, nullptr);
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(shadows->IsPooled());
    EXPECT_TRUE(effects->IsPooled());
    ASSERT_EQ(shadows->PooledList().size(), c.shadows);
    ASSERT_EQ(effects->PooledList().size(), c.effects);
    for (const auto& s : shadows->PooledList())
      EXPECT_FALSE(s->object().activeSelf()) << "templates put away";
    for (const auto& e : effects->PooledList()) EXPECT_TRUE(e->object().activeInHierarchy()) << e->prefabName;
    for (const auto& e : w.log.Entries()) {
      EXPECT_NE(e.level, engine::LogLevel::Error) << e.line;
      const bool about_effects =
          e.line.find("Shadow") != std::string::npos || e.line.find("Particle") != std::string::npos;
      EXPECT_FALSE(e.level == engine::LogLevel::Warning && about_effects) << e.line;
    }
  }
}

// The loading waits for each pool: with one kind's templates coming only
// from their bundles, whose answers are held back, the battle stays LOADING,
// and starts once they arrive.
TEST(BattleEffectsLoading, LoadingWaitsForTheShadowAndParticlePools) {
  for (const std::string kind : {"BattleShadow", "BattleParticle"}) {
    SCOPED_TRACE(kind);
    const std::string dir = "Prefabs/" + kind + "/";
    bundle_test::TreeWithout tree(TEST_RESOURCE_DIR,
                                  {"AssetBundleResources/" + dir.substr(0, dir.size() - 1)});
    testing_support::GameWorld w(tree.Path());
    ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*w));
    bundle_test::WorldBundles bundles(*w);
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(TEST_CONTENT_DIR) / dir))
      bundles.AddContent(dir, f.path().stem().string(), dir + f.path().filename().string());
    bundles.server.Hold();
    // The frames run on while the answers are held back.
    engine::HttpClient::Of(*w).SetFrameWait(false);
    ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*w, 1001));
    // The request reaches the loopback server in real time, however many
    // frames that takes under load; the battle then waits on the held answer.
    ASSERT_TRUE(net_test::RunUntilNet(
        *w, [&] { return bundles.server.Total() > 0; }, 20))
        << "its templates are asked of the bundles";
    w->RunFrames(300);
    const Scene_Battle* scene = Scene_Battle::Instance(*w);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->State(), State::LOADING);
    bundles.server.Release();
    EXPECT_TRUE(net_test::RunUntilNet(
        *w, [&] { return Controlable(*w); }, 20));
  }
}

}  // namespace
