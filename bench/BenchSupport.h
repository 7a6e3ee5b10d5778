#pragma once
// What every benchmark World shares: the built resources, its own data and
// cache folders, the manual wall clock and no echo of the log.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "engine/core/World.h"
#include "game/GameSetup.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"

namespace bench {

inline engine::WorldConfig QuietConfig(std::uint64_t seed = 0) {
  engine::WorldConfig c;
  c.resource_dir = BENCH_RESOURCE_DIR;
  c.persistent_dir = std::filesystem::temp_directory_path() / "touchgame-bench" / "data";
  c.cache_dir = std::filesystem::temp_directory_path() / "touchgame-bench" / "cache";
  c.manual_wall_clock = true;
  c.echo_log = false;
  c.seed = seed;
  return c;
}

// Sets the game up on the World and runs the battle of a demo area straight
// from its start until it takes input; a benchmark that cannot have it stops.
inline void StartBattle(engine::World& world, int area_id) {
  if (!game::SetupGameWorld(world, {})) std::abort();
  if (!game::Scene_BattleDirectStart::Begin(world, area_id)) std::abort();
  const bool ready = world.RunUntil(
      [&] {
        const auto* scene = game::Scene_Battle::Instance(world);
        return scene != nullptr && scene->State() == game::Scene_Battle::STATE::CONTROLABLE;
      },
      3600);
  if (!ready) std::abort();
}

}  // namespace bench
