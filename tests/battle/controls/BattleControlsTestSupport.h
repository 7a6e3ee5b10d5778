#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/controls/BattleInput.h"
#include "game/battle/controls/BattleMagicArrowController.h"
#include "game/battle/controls/BattleMagicMagicController.h"
#include "game/battle/controls/BattleMagicShieldController.h"
#include "game/battle/controls/BattleMagicSwordController.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "tests/support/TestWorld.h"

// The fixture of the battle control tests (BattleControls*Test.cpp).
namespace battle_controls_test {

using game::Scene_Battle;
using State = game::Scene_Battle::STATE;
using InputState = game::BattleInput::STATE;
using ShieldState = game::BattleMagicShieldController::State;

// The battle of the first demo area on the built resources, on a 720 x 1280
// screen (one pixel is one battle unit, the origin at (360, 640)), with the
// touch driven through the engine's input.
class BattleControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world)); }

  // Replaces fields of one row of a master table (the rest as in the demo data).
  void PatchMaster(const std::string& table, int mst_id, const nlohmann::json& patch);

  void StartBattle(int width = 720, int height = 1280);

  engine::Input& input() { return engine::Input::Of(*world); }
  Scene_Battle* scene() { return Scene_Battle::Instance(*world); }
  game::BattlePlayerController* player() { return scene()->GetCurrentPlayer(); }
  game::BattleInput* battle_input() { return game::BattleInput::Instance(*world); }
  game::BattleMagicSwordController* sword() { return player()->SwordController(); }
  game::BattleMagicArrowController* arrows() { return player()->ArrowController(); }
  game::BattleMagicShieldController* shield() { return player()->ShieldController(); }
  game::BattleTsukaimaObject* familiar() { return player()->TsukaimaObject(); }
  // Touches at battle coordinates.
  void Press(float x, float y) { input().Press(0, {x + 360, y + 640}); }
  void Move(float x, float y) { input().Move(0, {x + 360, y + 640}); }
  std::vector<game::BulletObject*> Bullets(int attack_id) {
    std::vector<game::BulletObject*> out;
    for (const auto& b : game::BulletManager::Instance(*world)->BulletList())
      if (b && b->mst_id == attack_id && b->state != game::BulletObject::BulletObjectState::END)
        out.push_back(b.Get());
    return out;
  }
  std::string ShieldTimerText() {
    return world->Find("Battle/UI/BattleCanvas/ShieldButton/Timer/Seconds")
        ->GetComponent<engine::Text>()
        ->text;
  }

  testing_support::GameWorld world;
};

}  // namespace battle_controls_test
