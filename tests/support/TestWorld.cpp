/*
 * Gives a World a private directory tree and a log sink, and takes them down in a fixed order:
 * sink detached, world destroyed, then the directory deleted when the `dirs` member dies.
 */
#include "tests/support/TestWorld.h"

#include <random>

namespace testing_support {

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("touchgame-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

TestWorld::TestWorld(std::filesystem::path resource_dir, std::uint64_t seed) {
  engine::WorldConfig config;
  config.resource_dir = resource_dir.empty() ? dirs.path() / "res" : resource_dir;
  config.persistent_dir = dirs.path() / "data";
  config.cache_dir = dirs.path() / "cache";
  config.seed = seed;
  config.manual_wall_clock = true;
  config.echo_log = false;
  world = std::make_unique<engine::World>(config);
  world->log().AddSink(&log);
}

TestWorld::~TestWorld() {
  world->log().RemoveSink(&log);
  world.reset();
}

}  // namespace testing_support
