#pragma once
#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace game {

// Drops jewels at a dying enemy's position.
//
// Partly built: the pickups themselves (pooled, flying to their gauge,
// credited on arrival) come with the pickup objects; until then Create logs
// the request and makes nothing.
class BattleJewelFactory {
 public:
  static void Create(engine::World& world, engine::Vec3 position, int total);
};

}  // namespace game
