#pragma once
// What every benchmark World shares: the built resources, its own data and
// cache folders, the manual wall clock and no echo of the log.
#include <cstdint>
#include <filesystem>

#include "engine/core/World.h"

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

}  // namespace bench
