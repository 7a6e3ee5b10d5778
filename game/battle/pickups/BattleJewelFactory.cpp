#include "game/battle/pickups/BattleJewelFactory.h"

#include <cstdio>

#include "engine/core/World.h"

namespace game {

void BattleJewelFactory::Create(engine::World& world, engine::Vec3 position, int total) {
  char line[128];
  std::snprintf(line, sizeof line,
                "BattleJewelFactory: jewels worth %d at (%.1f, %.1f); no pickup is made yet", total,
                static_cast<double>(position.x), static_cast<double>(position.y));
  world.log().Info(line);
}

}  // namespace game
