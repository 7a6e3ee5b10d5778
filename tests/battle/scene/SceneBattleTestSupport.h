#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/frame/SceneControl.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"

namespace game {
class BattleAreaInfoView;
class BattleTsukaimaObject;
class EnemyObject;
class EnemyTableManager;
}  // namespace game

// The fixture of the battle scene tests (SceneBattle*Test.cpp).
namespace scene_battle_test {

using game::Scene_Battle;
using State = game::Scene_Battle::STATE;
using Scene = game::SceneControl::SCENE;
using Mode = game::BattleResultController::Mode;

// Runs a callback in its fixed step, after the battle scene's own (it is
// created later), as an enemy's last step would.
class StepHook : public engine::Component {
 public:
  std::function<void()> on_step;
  void FixedUpdate() override {
    if (on_step) on_step();
  }
};

// A battle of one demo area on the built resources, started as the game
// executable's --battle flag starts it: the initial scene's first frame
// (master tables, persistent services), then the battle scene by the scene
// control.
class SceneBattleTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Replaces fields of an area's row (the rest as in the demo data).
  void PatchArea(int area_id, const nlohmann::json& patch);

  // Starts the battle of the area and runs it to CONTROLABLE.
  void StartBattle(int area_id, bool tutorial = false);

  Scene_Battle* scene() { return Scene_Battle::Instance(*world); }
  game::BattleAreaInfoView* info();
  game::BattleTsukaimaObject* familiar();
  game::EnemyTableManager* table();
  // Every wave row has opened its portal.
  void AllWavesAppeared();
  game::EnemyObject* RegisterEnemy();
  // Runs frames until the battle has chosen its next scene.
  // (The scene control then loads the next scene on a later frame.)
  void RunToEnd();

  testing_support::GameWorld world;
  testing_support::BundleFixture bundles{*world};
};

}  // namespace scene_battle_test
