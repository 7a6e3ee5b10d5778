#pragma once
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/GlobalData.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/FightArea.h"

namespace enemies_test {

// A demo area fought to the end over its bundles by FightArea, `before`
// run on the started battle first (it returns false to fail the case). The
// battle is expected won, ending on the area map with no error logged on
// the way; the result is the kills the save holds, by enemy id (empty when
// the battle did not start).
template <class Before>
std::map<int, int> WinArea(int area, Before before) {
  testing_support::GameWorld world;
  testing_support::BundleFixture bundles(*world);
  game::Scene_Battle* scene = bundles.StartAreaBattle(area);
  if (scene == nullptr) {
    ADD_FAILURE() << "the battle of area " << area << " does not start";
    return {};
  }
  EXPECT_TRUE(before(*world, scene));
  EXPECT_EQ(testing_support::FightArea(*world, scene), game::BattleResultController::Mode::Win);
  EXPECT_EQ(world->CurrentSceneName(), "Scene_SelectArea");
  std::map<int, int> saved;
  const auto& kills = world->State<game::GlobalData>().SaveData.battleData.enemyDefeatCountList;
  EXPECT_TRUE(kills.has_value());
  if (kills.has_value())
    for (const auto& [id, count] : *kills) saved[id] = count;
  for (const auto& e : world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
  return saved;
}

inline std::map<int, int> WinArea(int area) {
  return WinArea(area, [](engine::World&, game::Scene_Battle*) { return true; });
}

}  // namespace enemies_test
