#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/battle/pickups/BattleExpOrbFactory.h"
#include "game/battle/pickups/BattleJewelFactory.h"
#include "game/frame/sound/MainGameSE.h"
#include "tests/battle/pickups/PickupFactoryTestSupport.h"

using nlohmann::json;
using pickup_factory_test::kJewel1;
using pickup_factory_test::kJewel10;
using pickup_factory_test::kJewel100;
using pickup_factory_test::kOrb1;
using pickup_factory_test::PickupWorld;
using pickup_factory_test::SplitCase;
using pickup_factory_test::SplitCases;

namespace {

TEST(BattleExpOrbFactory, SplitsATotalPassByPassInSourceOrder) {
  for (const SplitCase& c : SplitCases()) {
    PickupWorld pw;
    pw.MakeFactory("BattleExpOrbFactory", c.source);
    auto* factory = game::BattleExpOrbFactory::Instance(*pw.w);
    ASSERT_NE(factory, nullptr) << c.name;
    ASSERT_EQ(factory->Source().size(), 3u) << c.name;
    factory->Create({5, 6, 0}, c.total);
    EXPECT_EQ((pw.ActiveKeys<game::BattleExpOrbManager, game::BattleExpOrbObject>()), c.pieces) << c.name;
    EXPECT_EQ(pw.w.w.log.Errors(), 0) << c.name;
  }
}

TEST(BattleJewelFactory, SplitsLikeOrbsAndPlaysItsDropSoundEvenForNothing) {
  struct Case {
    int total;
    std::vector<int> pieces;
  };
  for (const Case& c : std::vector<Case>{{125, {100, 10, 1, 10, 1, 1, 1, 1}}, {0, {}}, {-3, {}}}) {
    PickupWorld pw;
    pw.MakeFactory("BattleJewelFactory", {kJewel100, kJewel10, kJewel1});
    game::BattleJewelFactory::Instance(*pw.w)->Create({0, 0, 0}, c.total);
    EXPECT_EQ((pw.ActiveKeys<game::BattleJewelManager, game::BattleJewelObject>()), c.pieces) << c.total;
    EXPECT_EQ(pw.se->SEQueue(), std::vector<int>{game::BattleJewelFactory::kSoundDrop}) << c.total;
  }
}

// A rest no template fits (2 of 12 over a single piece of 5) ends the split
// with a logged drop instead of looping for ever; so do templates of no worth.
TEST(BattleExpOrbFactory, ARestNoTemplateFitsIsDroppedAndLogged) {
  PickupWorld pw;
  // Templates worth 5 and 0, made from the game's orb of 1 in a resource root of the test.
  testing_support::TempDir dir;
  const auto text = pw.w->resources().LoadText(kOrb1);
  ASSERT_TRUE(text.has_value());
  std::filesystem::create_directories(dir.path() / "Prefabs");
  for (int value : {5, 0}) {
    json tmpl = json::parse(*text);
    tmpl["components"][0]["get_exp"] = value;
    std::ofstream(dir.path() / "Prefabs" / ("Orb" + std::to_string(value) + ".json")) << tmpl.dump();
  }
  const std::filesystem::path real_root = pw.w->resources().Root();
  pw.w->resources().SetRoot(dir.path());
  pw.MakeFactory("BattleExpOrbFactory", {"Prefabs/Orb0", "Prefabs/Orb5"});
  pw.w->resources().SetRoot(real_root);
  auto* factory = game::BattleExpOrbFactory::Instance(*pw.w);
  ASSERT_NE(factory, nullptr);
  EXPECT_TRUE(pw.w.w.log.Contains(engine::LogLevel::Error, "is worth 0; the split never uses it"));

  factory->Create({0, 0, 0}, 12);
  EXPECT_EQ((pw.ActiveKeys<game::BattleExpOrbManager, game::BattleExpOrbObject>()), (std::vector<int>{5, 5}));
  EXPECT_TRUE(pw.w.w.log.Contains(engine::LogLevel::Error, "2 of 12 fit no orb template and are dropped"));
}

TEST(BattleExpOrbFactory, WithoutTemplatesCreatesNothingAndEnds) {
  PickupWorld pw;
  pw.MakeFactory("BattleExpOrbFactory", {"Prefabs/BattleExpOrb/NoSuchOrb"});
  auto* factory = game::BattleExpOrbFactory::Instance(*pw.w);
  ASSERT_NE(factory, nullptr);
  EXPECT_TRUE(factory->Source().empty());
  EXPECT_TRUE(
      pw.w.w.log.Contains(engine::LogLevel::Error, "template 'Prefabs/BattleExpOrb/NoSuchOrb' not found"));
  factory->Create({0, 0, 0}, 30);
  EXPECT_TRUE((pw.ActiveKeys<game::BattleExpOrbManager, game::BattleExpOrbObject>()).empty());
  EXPECT_TRUE(pw.w.w.log.Contains(engine::LogLevel::Error, "30 of 30 fit no orb template"));
}

}  // namespace
