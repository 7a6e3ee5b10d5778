#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/result/BattleResultWindow1.h"
#include "game/battle/result/BattleResultWindow2.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/GlobalData.h"
#include "game/data/MenuGameData.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/ResultTap.h"

namespace result_test {

using Mode = game::BattleResultController::Mode;
using ResultState = game::BattleResultController::State;

using testing_support::TapResultWindow;

// A battle of a demo area on the built resources, started as the game's
// --battle flag starts it and run to CONTROLABLE; the result is opened from
// it as the battle's finish opens it.
class ResultBattle : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }

  // A new World, started up; every earlier battle and result is gone.
  void Fresh();
  testing_support::GameWorld& world() { return *world_; }

  void PatchArea(int area_id, const nlohmann::json& patch);

  void StartBattle(int area_id, bool tutorial = false);

  // Opens the result and runs until its first window shows.
  void OpenResult(Mode mode);

  // Taps both windows and runs until the result has called back.
  void TapThrough();

  game::Scene_Battle* scene() { return game::Scene_Battle::Instance(*world()); }
  game::BattlePlayerController* player() { return scene()->GetCurrentPlayer(); }
  game::BattleResultController* result() { return game::BattleResultController::Instance(*world()); }
  game::GlobalData& global() { return world()->State<game::GlobalData>(); }
  game::SaveData& save() { return global().SaveData; }
  std::filesystem::path SavePath() { return save().filepath(); }

  std::unique_ptr<testing_support::GameWorld> world_;
  int finished = 0;
};

}  // namespace result_test
