#pragma once
#include <vector>

#include "game/battle/scene/Scene_Battle.h"

namespace game {

// Stand-ins that let battle objects run in a World without a battle scene or
// a sound throttle (tools, benchmarks and tests). Present only when someone
// asks for it (world.State<BattleObjectStandIn>()); a real battle scene and
// MainGameSE always take precedence.
struct BattleObjectStandIn {
  // The battle state read when no battle scene exists.
  bool has_state = false;
  Scene_Battle::STATE state = Scene_Battle::STATE::INIT;
  // Every battle sound requested, in order, when no MainGameSE exists.
  std::vector<int> sounds;
};

}  // namespace game
