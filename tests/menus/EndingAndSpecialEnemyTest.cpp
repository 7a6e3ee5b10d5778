#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/scene/Scene_Battle.h"
#include "game/data/PlayerQuestManager.h"
#include "game/enemies/EnemyTableManager.h"
#include "game/frame/dialogs/WantedDialog.h"
#include "tests/menus/AreaMapTestWorld.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/game/ResultTap.h"

namespace {

using game::Scene_Battle;
using Scene = game::SceneControl::SCENE;
using Strings = std::vector<std::string>;
using menus_test::MapState;

// The last world near its end: world 10500 open with 10501 and 10502 won, a
// special enemy waiting in area 10102 of world 10100, and the area map played
// with taps from there, its battles won as the hit pass wins them.
class EndingAndSpecialEnemy : public menus_test::AreaMapTest {
 protected:
  void SetUp() override {
    AreaMapTest::SetUp();
    for (int area : {10101, 10102, 10103, 10104, 10105, 10501, 10502}) Result(area, 2);
    game::PlayerQuestManager::OpenWorld(*world, 10500);
    save().spEnemyLotData = game::SpEnemyLotData{true, 1120, 10102, 0};
    CameFrom(10500, 10000, 10502, 2);
    scenes.push_back(world->CurrentSceneName());
  }

  // Runs frames, recording each scene that becomes current and tapping
  // through battle results as a player does.
  bool Run(const std::function<bool()>& pred, int max_frames) {
    return world->RunUntil(
        [&] {
          if (world->CurrentSceneName() != scenes.back()) scenes.push_back(world->CurrentSceneName());
          testing_support::TapResultWindow(*world);
          return pred();
        },
        max_frames);
  }
  bool RunToMap(int world_id) {
    return Run(
        [&] {
          return world->CurrentSceneName() == "Scene_SelectArea" && Map() != nullptr &&
                 Map()->State() == MapState::CONTROLABLE && !Blocked() && menu().SelectedWorldID == world_id;
        },
        60 * 60);
  }
  bool RunToBattle(int area_id) {
    return Run(
        [&] {
          Scene_Battle* b = Scene_Battle::Instance(*world);
          return b != nullptr && b->MstArea() != nullptr && b->MstArea()->mst_id == area_id &&
                 b->State() == Scene_Battle::STATE::CONTROLABLE;
        },
        60 * 60);
  }
  // Every wave has appeared and none of its enemies is left; then the battle ends.
  bool WinBattle() {
    game::EnemyTableManager* table = game::EnemyTableManager::Instance(*world);
    if (table == nullptr) return false;
    for (const auto& row : table->Table()) table->MarkCreated(row.mst_id);
    return Run(
        [&] {
          Scene_Battle* b = Scene_Battle::Instance(*world);
          return b != nullptr && b->State() == Scene_Battle::STATE::END;
        },
        60 * 60);
  }
  int IconIndex(int area_id) {
    const auto& icons = Map()->IconList();
    for (std::size_t i = 0; i < icons.size(); ++i)
      if (icons[i].Get() != nullptr && icons[i].Get()->MstID() == area_id) return static_cast<int>(i);
    return -1;
  }

  std::vector<std::string> scenes;
};

// The wanted offer leads through its relay to the special enemy's area; the
// map of world 10500 opened again offers nothing; the last area's win goes
// through the ending's relay and its battle back to that map.
TEST_F(EndingAndSpecialEnemy, TheOfferLeadsToTheEnemyAndTheLastAreaThroughTheEndingBack) {
  testing_support::BundleFixture bundles(*world);
  ASSERT_NE(bundles.SetLoaderList(), nullptr);
  OpenMap();
  game::WantedDialog* offer = nullptr;
  ASSERT_TRUE(Run(
      [&] {
        engine::SceneObject* o = FindNamed("WantedDialog");
        offer = o ? o->GetComponent<game::WantedDialog>() : nullptr;
        return offer != nullptr;
      },
      60 * 30));
  world->RunFrames(60);
  Tap(*offer->object().Find("Panel/ButtonGo"));
  ASSERT_TRUE(RunToMap(10100));
  EXPECT_EQ(Map()->IconList().size(), 5u);
  EXPECT_EQ(menu().SelectedAreaID, 10102);
  EXPECT_EQ(scenes, (Strings{"Scene_Initialize", "Scene_SelectArea", "Scene_ToSpEnemy", "Scene_SelectArea"}));

  // The quest menu's choice of world 10500 again: no offer this time.
  CameFrom(10500, 10000, 10502, 2);
  game::Fader::FadeOut(*world);
  world->RunFrames(game::Fader::FADECOMP_FRAME + 1);
  game::SceneControl::SetNowScene(*world, Scene::TOSPENEMY);
  ASSERT_TRUE(Run([&] { return world->CurrentSceneName() == "Scene_ToSpEnemy"; }, 120));
  ASSERT_TRUE(RunToMap(10500));
  ASSERT_EQ(Map()->IconList().size(), 3u);
  world->RunFrames(60 * 6);
  EXPECT_EQ(FindNamed("WantedDialog"), nullptr);
  const int last = IconIndex(Scene_Battle::kEndingRelayArea);
  ASSERT_GE(last, 0);
  TapArea(last);
  TapButton("BattleStartButton");
  ASSERT_TRUE(RunToBattle(Scene_Battle::kEndingRelayArea));
  ASSERT_TRUE(WinBattle());
  ASSERT_TRUE(RunToBattle(Scene_Battle::kEndingArea));
  EXPECT_EQ(game::SceneControl::oldScene(*world), Scene::BATTLE);
  ASSERT_TRUE(WinBattle());
  // The map opens at the relay area, whose first win it then celebrates.
  ASSERT_TRUE(
      Run([&] { return world->CurrentSceneName() == "Scene_SelectArea" && Map() != nullptr; }, 60 * 60))
      << testing::PrintToString(scenes);
  EXPECT_EQ(menu().SelectedWorldID, 10500);
  EXPECT_EQ(menu().SelectedAreaID, Scene_Battle::kEndingRelayArea);
  EXPECT_EQ(scenes, (Strings{"Scene_Initialize", "Scene_SelectArea", "Scene_ToSpEnemy", "Scene_SelectArea",
                             "Scene_ToSpEnemy", "Scene_SelectArea", "Scene_Battle", "Scene_ToEnding",
                             "Scene_Battle", "Scene_SelectArea"}));
  EXPECT_EQ(world.log.Errors(), 0);
}

}  // namespace
