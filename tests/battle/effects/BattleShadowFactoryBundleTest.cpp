#include <gtest/gtest.h>

#include <string>

#include "game/battle/effects/BattleShadowFactory.h"
#include "tests/battle/effects/BattleShadowFactoryTestSupport.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/net/NetTestSupport.h"

namespace {

using shadow_factory_test::BattleShadowFactoryTest;
using shadow_factory_test::Owner;

TEST_F(BattleShadowFactoryTest, FailedTemplatesAreLoggedAndCountedAsArrived) {
  // Types 0 to 3 as shipped (their bundles, or their offline copies where the
  // tree has them), type 4 from a bundle without its component, type 5 nowhere.
  bundle_test::WorldBundles bundles(*w);
  for (int type = 0; type < 4; ++type) {
    const std::string name = "BattleShadow" + std::to_string(type);
    bundles.AddContent("Prefabs/BattleShadow/", name, "Prefabs/BattleShadow/" + name + ".json");
  }
  bundles.Add("Prefabs/BattleShadow/", "BattleShadow4",
              {{"BattleShadow4.json", R"({"name":"BattleShadow4"})"}});
  factory->shadow_type_length = 6;
  factory->PoolShadow(false);
  ASSERT_TRUE(net_test::RunUntilNet(*w, [&] { return factory->IsPooled(); }));
  EXPECT_EQ(factory->PooledList().size(), 4u);
  for (int type = 0; type < 4; ++type) EXPECT_NE(factory->GetPooled(type), nullptr) << type;
  EXPECT_EQ(factory->GetPooled(4), nullptr);
  EXPECT_EQ(factory->GetPooled(5), nullptr);
  EXPECT_TRUE(w.w.log.Contains(engine::LogLevel::Error, "shadow生成失敗 :BattleShadow4"));
  EXPECT_TRUE(w.w.log.Contains(engine::LogLevel::Error, "shadow生成失敗 :BattleShadow5"));
  Owner* owner = MakeOwner(0, 0);
  EXPECT_EQ(factory->Create(owner, 4), nullptr);
  EXPECT_EQ(factory->Create(owner, 5), nullptr);
  EXPECT_NE(factory->Create(owner, 3), nullptr);
}

}  // namespace
