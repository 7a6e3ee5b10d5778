/*
 * Runs frames through the relay scene that stores the menus' selection, puts the ending battle's
 * selection in its place and starts that battle. The selection moves from menu() to kept() in the
 * relay and comes back through RestoreMenuGameData, which one test calls by hand, or by the end of
 * a won ending battle. Both copies are compared as whole Selection values, and the recorded scene
 * names prove the order of the steps.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/frame/SceneControl.h"
#include "game/menus/Scene_ToEnding.h"
#include "tests/menus/MenusTestWorld.h"
#include "tests/support/BundleFixture.h"

using game::Scene_Battle;
using game::Scene_ToEnding;
using game::SceneControl;
using menus_test::Of;
using menus_test::Selection;
using Scene = game::SceneControl::SCENE;
using Strings = std::vector<std::string>;

namespace {

using SceneToEndingTest = menus_test::MenusTest;

// The relay area's selection as the area map leaves it.
constexpr Selection kRelayAreaSelection{10000, 10500, Scene_Battle::kEndingRelayArea, 0};
// The ending battle's selection, set by the relay.
constexpr Selection kEndingSelection{1000, 1000, Scene_Battle::kEndingArea, 1000};

TEST_F(SceneToEndingTest, RelayKeepsTheSelectionAndStartsTheEndingBattle) {
  ASSERT_TRUE(game::Scene_BattleDirectStart::Prepare(*world, Scene_Battle::kEndingRelayArea));
  menu().LastPlayedWorldID = 10100;  // every kept value is distinct from the ending's
  SceneControl::SetNowScene(*world, Scene::TOENDING);
  ASSERT_TRUE(RunToBattle(Scene_Battle::kEndingArea));
  EXPECT_EQ(scenes, (Strings{"Scene_Initialize", "Scene_ToEnding", "Scene_Battle"}));
  EXPECT_EQ(Of(menu()), kEndingSelection);
  EXPECT_EQ(Of(kept()), (Selection{10000, 10500, Scene_Battle::kEndingRelayArea, 10100}));
  // The scene before this battle was Scene_ToEnding, yet the old scene reads BATTLE, so code that
  // asks where the player came from does not see the relay.
  EXPECT_EQ(SceneControl::oldScene(*world), Scene::BATTLE);
  EXPECT_EQ(world.log.Errors(), 0);

  Scene_ToEnding::RestoreMenuGameData(*world);
  EXPECT_EQ(Of(menu()), (Selection{10000, 10500, Scene_Battle::kEndingRelayArea, 10100}));
}

// Uses a bare world without the fixture's start-up, so nothing has been kept yet. All four values
// are set away from their defaults first, so each has to be overwritten; the quest falls back to
// 10000, the others to 0.
TEST(SceneToEndingKept, BeforeAnyRelayRestoringGivesTheDefaults) {
  testing_support::TestWorld world;
  game::MenuGameData& menu = game::MenuGameData::Instance(*world);
  menu.SelectedQuestID = 20000;
  menu.SelectedWorldID = 20100;
  menu.SelectedAreaID = 20101;
  menu.LastPlayedWorldID = 20100;
  Scene_ToEnding::RestoreMenuGameData(*world);
  EXPECT_EQ(Of(menu), (Selection{10000, 0, 0, 0}));
}

// The whole way: the relay area's battle is won, the relay starts the ending
// battle, and when that ends the area map opens at the relay area again.
TEST_F(SceneToEndingTest, WonRelayAreaBattleLeadsThroughTheEndingBattleBackToTheAreaMap) {
  // This run goes on to the area map, which needs bundles, so the loader list is set before the
  // first scene is requested.
  testing_support::BundleFixture bundles(*world);
  ASSERT_NE(bundles.SetLoaderList(), nullptr);
  ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*world, Scene_Battle::kEndingRelayArea));
  ASSERT_TRUE(RunToBattle(Scene_Battle::kEndingRelayArea));
  WinBattle();
  ASSERT_TRUE(RunToBattleEnd());
  // At END the next scene is only chosen; it becomes current in later frames.
  EXPECT_EQ(SceneControl::nowScene(*world), Scene::TOENDING);

  ASSERT_TRUE(RunToBattle(Scene_Battle::kEndingArea));
  EXPECT_EQ(scenes, (Strings{"Scene_Initialize", "Scene_Battle", "Scene_ToEnding", "Scene_Battle"}));
  EXPECT_EQ(Of(menu()), kEndingSelection);
  // The last played world was not set in this run, so 0 is kept, unlike the 10100 of the first
  // test.
  EXPECT_EQ(Of(kept()), kRelayAreaSelection);

  WinBattle();
  ASSERT_TRUE(RunToBattleEnd());
  EXPECT_EQ(SceneControl::nowScene(*world), Scene::SELECTAREA) << "a won ending battle does not relay again";
  // The selection is already back when the battle ends, before the area map loads. The same check
  // after the load shows that the map leaves it alone.
  EXPECT_EQ(Of(menu()), kRelayAreaSelection);
  ASSERT_TRUE(RunToScene("Scene_SelectArea"));
  EXPECT_EQ(scenes, (Strings{"Scene_Initialize", "Scene_Battle", "Scene_ToEnding", "Scene_Battle",
                             "Scene_SelectArea"}));
  EXPECT_EQ(Of(menu()), kRelayAreaSelection);
  EXPECT_EQ(world.log.Errors(), 0);
}

}  // namespace
