#include "game/battle/pickups/BattleExpOrbFactory.h"

#include <cstdio>

#include "engine/core/World.h"

namespace game {

void BattleExpOrbFactory::Create(engine::World& world, engine::Vec3 position, int total) {
  char line[128];
  std::snprintf(line, sizeof line,
                "BattleExpOrbFactory: experience orbs worth %d at (%.1f, %.1f); no pickup is made yet", total,
                static_cast<double>(position.x), static_cast<double>(position.y));
  world.log().Info(line);
}

}  // namespace game
