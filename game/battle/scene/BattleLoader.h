#pragma once
#include "engine/routine/Routine.h"

namespace game {

class Scene_Battle;

// The loading sequence of a battle, run by the battle scene from its Start:
// the area's row of the menu selection, the players, the map, the wave table
// (the waiting special enemy first), the pools of enemies, shadows,
// bullets, particle effects and skill presentations, the familiars at the
// map's start tile (the tutorial's familiar and loadout in the tutorial),
// the bullets' targets, the equipment, the area info; then the screen
// opens, the start banner shows for kStartBannerSeconds with the area's
// music, and the battle becomes CONTROLABLE (rain: its two messages and
// the weather bullet). The scene is LOADING from the pools on and GAMESTART
// during the banner. Anything that cannot be loaded sends the battle back to
// the area map with a logged reason (Scene_Battle::LeaveForAreaMap) and ends
// the sequence.
class BattleLoader {
 public:
  static constexpr double kStartBannerSeconds = 4.0;
  static constexpr int kWeatherBulletId = 4000;

  static engine::Routine Run(Scene_Battle& scene);

 private:
  // The bullets' familiar and enemy lists come from the battle's managers.
  static void WireBulletTargets(Scene_Battle& scene);
};

}  // namespace game
