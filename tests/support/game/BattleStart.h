#pragma once
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"

namespace testing_support {

// Starts the area's battle as the game's --battle flag does and runs it until
// it takes input; the running battle, or null (a test failure) when it does not.
inline game::Scene_Battle* StartAreaBattle(engine::World& world, int area_id) {
  EXPECT_TRUE(game::Scene_BattleDirectStart::Begin(world, area_id));
  const bool running = world.RunUntil(
      [&] {
        const auto* s = game::Scene_Battle::Instance(world);
        return s != nullptr && s->State() == game::Scene_Battle::STATE::CONTROLABLE;
      },
      600);
  EXPECT_TRUE(running) << "the battle of area " << area_id << " does not take input";
  return running ? game::Scene_Battle::Instance(world) : nullptr;
}

}  // namespace testing_support
