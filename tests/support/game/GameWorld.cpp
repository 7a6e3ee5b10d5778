#include "game/GameSetup.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

GameWorld::GameWorld() : GameWorld(TEST_RESOURCE_DIR) {}

GameWorld::GameWorld(std::filesystem::path resource_dir, std::uint64_t seed)
    : TestWorld(std::move(resource_dir), seed) {
  game::SetupGameWorld(*world, {});
}

}  // namespace testing_support
