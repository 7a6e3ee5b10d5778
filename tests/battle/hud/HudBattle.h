#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/BattleState.h"
#include "game/enemies/EnemyTableManager.h"
#include "game/frame/sound/Snd.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/SoundShots.h"

namespace hud_test {

using State = game::Scene_Battle::STATE;

using testing_support::ShotsThisFrame;

// A demo battle on the built resources, entered as the game executable's
// --battle flag enters it (or its --tutorial flag), with its waves held back
// so that the test decides the shown wave.
class HudBattle : public ::testing::Test {
 protected:
  // Replaces fields of an area's row (the rest as in the demo data).
  void PatchArea(int area_id, const nlohmann::json& patch);
  void SetMaster(const char* table, const nlohmann::json& rows);

  void StartUp() { ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world)); }
  // StartUp must have run. Runs the battle to CONTROLABLE.
  void Enter(int area_id, bool tutorial = false);

  game::Scene_Battle* scene() { return game::Scene_Battle::Instance(*world); }
  game::EnemyTableManager* table() { return game::EnemyTableManager::Instance(*world); }
  // The wave display shows n (the first n wave rows have appeared) after the next frame.
  void ShowWave(int n) {
    int i = 0;
    for (const auto& row : table()->Table())
      if (i++ < n) table()->MarkCreated(row.mst_id);
  }
  // Frames with the wall clock moving along (the battle's sound throttle
  // reads it): 17 ms a frame.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      world->manual_clock()->Advance(17);
      world->RunFrames(1);
    }
  }
  // The battle state every actor reads, set as a talk or a cut-in sets it.
  void SetBattleState(State s) { world->State<game::BattleState>().state = s; }

  testing_support::GameWorld world;
};

}  // namespace hud_test
