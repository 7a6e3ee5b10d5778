#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstQuestRecords.h"
#include "game/enemies/EnemyTableManager.h"
#include "game/menus/Scene_ToEnding.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/ResultTap.h"

namespace menus_test {

// The four values of the menus' selection that the ending relay keeps.
struct Selection {
  int quest = 0;
  int world = 0;
  int area = 0;
  int last_played = 0;
  bool operator==(const Selection&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Selection& s) {
  return os << "{quest " << s.quest << ", world " << s.world << ", area " << s.area << ", last played "
            << s.last_played << "}";
}

inline Selection Of(const game::MenuGameData& m) {
  return {m.SelectedQuestID, m.SelectedWorldID, m.SelectedAreaID, m.LastPlayedWorldID};
}
inline Selection Of(const game::Scene_ToEnding::KeptMenuGameData& k) {
  return {k.SelectedQuestID, k.SelectedWorldID, k.SelectedAreaID, k.LastPlayedWorldID};
}

// A game World on the built resources with the persistent services of the
// initial scene up (as the battle start brings them up). Every scene that becomes current while frames run is
// recorded in `scenes`, starting with the initial scene.
class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world));
    scenes.push_back(world->CurrentSceneName());
  }

  game::MenuGameData& menu() { return game::MenuGameData::Instance(*world); }
  game::Scene_ToEnding::KeptMenuGameData& kept() {
    return world->State<game::Scene_ToEnding::KeptMenuGameData>();
  }
  game::Scene_Battle* battle() { return game::Scene_Battle::Instance(*world); }

  // Runs frames until pred() holds, recording the scenes on the way.
  bool RunRecording(const std::function<bool()>& pred, int max_frames) {
    return world->RunUntil(
        [&] {
          if (world->CurrentSceneName() != scenes.back()) scenes.push_back(world->CurrentSceneName());
          testing_support::TapResultWindow(*world);  // a player taps through the result
          return pred();
        },
        max_frames);
  }

  // Runs until the scene of that name becomes current anew.
  bool RunToScene(std::string_view name, int max_frames = 60) {
    const std::size_t before = scenes.size();
    return RunRecording([&] { return scenes.size() > before && scenes.back() == name; }, max_frames);
  }

  // Runs until a battle of the area takes the player's input.
  bool RunToBattle(int area_id) {
    return RunRecording(
        [&] {
          game::Scene_Battle* b = battle();
          return b != nullptr && b->MstArea() != nullptr && b->MstArea()->mst_id == area_id &&
                 b->State() == game::Scene_Battle::STATE::CONTROLABLE;
        },
        900);
  }

  // Every wave of the running battle has appeared and no enemy is left: the
  // battle is won on its next steps.
  void WinBattle() {
    game::EnemyTableManager* table = game::EnemyTableManager::Instance(*world);
    ASSERT_NE(table, nullptr);
    for (const auto& row : table->Table()) table->MarkCreated(row.mst_id);
  }

  // Runs until the running battle has chosen its next scene.
  bool RunToBattleEnd() {
    return RunRecording(
        [&] { return battle() != nullptr && battle()->State() == game::Scene_Battle::STATE::END; }, 2400);
  }

  testing_support::GameWorld world;
  std::vector<std::string> scenes;
};

}  // namespace menus_test
