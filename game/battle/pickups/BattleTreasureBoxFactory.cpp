#include "game/battle/pickups/BattleTreasureBoxFactory.h"

#include <cstdio>

#include "engine/core/World.h"

namespace game {

void BattleTreasureBoxFactory::Create(engine::World& world, engine::Vec3 position, int item_id) {
  char line[128];
  std::snprintf(line, sizeof line,
                "BattleTreasureBoxFactory: one item box holding %d at (%.1f, %.1f); no pickup is made yet",
                item_id, static_cast<double>(position.x), static_cast<double>(position.y));
  world.log().Info(line);
}

}  // namespace game
