#pragma once
#include "game/battle/pickups/PickupRegistry.h"

namespace game {

// Keeps the jewels in flight on the battle field; a battle is not won while any
// is listed. The World's service while it lives.
class BattleJewelManager : public PickupRegistry<BattleJewelManager> {};

}  // namespace game
