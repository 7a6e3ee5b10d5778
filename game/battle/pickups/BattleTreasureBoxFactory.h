#pragma once
#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace game {

// Drops item box at a dying enemy's position.
//
// Partly built: the pickups themselves (pooled, flying to their gauge,
// credited on arrival) come with the pickup objects; until then Create logs
// the request and makes nothing.
class BattleTreasureBoxFactory {
 public:
  static void Create(engine::World& world, engine::Vec3 position, int item_id);
};

}  // namespace game
