#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/battle/controls/BattleMagicMagicController.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/data/GlobalData.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/frame/sound/MainGameSE.h"
#include "tests/support/TestWorld.h"

namespace skills_test {

using State = game::Scene_Battle::STATE;
using FamiliarState = game::BattleTsukaimaObject::STATE;

// Records the battle sounds asked for during each fixed step: made after the
// battle scene, its step runs after those of the scene's components and
// before the throttle takes the requests in the frame's Update.
struct SoundSpy : engine::Component {
  std::vector<int> heard;
  void FixedUpdate() override {
    if (const auto* se = game::MainGameSE::Instance(world()))
      for (int id : se->SEQueue()) heard.push_back(id);
  }
  int Count(int id) const { return static_cast<int>(std::count(heard.begin(), heard.end(), id)); }
};

// The first demo area's battle on the built resources with its waves held
// back, so the field stays empty; the loadout (magic, cards) and the save
// are set before the battle loads.
class SkillBattle : public ::testing::Test {
 public:
  void SetUp() override;

  // Adds rows to a master table (the demo rows and the rows added before stay).
  void AddRows(const std::string& table, const nlohmann::json& extra);

  // The loadout of the battle; edit runs on the current set before it is saved.
  void Loadout(const std::function<void(game::PlayerEquipment&, game::SaveData&)>& edit);

  void StartBattle();

  // Runs frames (one fixed step each) until pred holds; false after max frames.
  bool RunUntil(const std::function<bool()>& pred, int max_frames) {
    return world->RunUntil(pred, max_frames);
  }

  // Starts recording the battle sounds asked for on each fixed step.
  SoundSpy* Spy() {
    auto* spy = world->CreateObject("SoundSpy")->AddComponent<SoundSpy>();
    return spy;
  }

  game::Scene_Battle* scene() { return game::Scene_Battle::Instance(*world); }
  game::BattlePlayerController* player() { return scene()->GetCurrentPlayer(); }
  game::BattleTsukaimaObject* familiar() { return player()->TsukaimaObject(); }
  game::BattleMagicMagicController* magic() { return player()->MagicController(); }
  game::BattleCardControllerParent* cards() { return player()->CardController(); }

  testing_support::GameWorld world;

 private:
  std::map<std::string, nlohmann::json> added_;
};

}  // namespace skills_test
