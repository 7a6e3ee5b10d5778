#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"

namespace testing_support {

// A temporary directory removed when the object dies.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A small World for tests: temporary data directories, a manual wall clock,
// the log quiet on stderr and kept in `log` for assertions.
struct TestWorld {
  explicit TestWorld(std::filesystem::path resource_dir = {}, std::uint64_t seed = 1);
  ~TestWorld();
  engine::World& operator*() { return *world; }
  engine::World* operator->() { return world.get(); }

  TempDir dirs;
  std::unique_ptr<engine::World> world;
  engine::MemoryLogSink log;
};

// A World on a built resource tree (the game's own by default) with the
// game's settings and types. Defined by the game support library
// (tests/support/game/), which only the test programs of game folders link;
// the engine's test program links the engine and the code in this folder alone.
struct GameWorld : TestWorld {
  GameWorld();
  explicit GameWorld(std::filesystem::path resource_dir, std::uint64_t seed = 1);
};

}  // namespace testing_support
