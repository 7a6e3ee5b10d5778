#include <gtest/gtest.h>

#include "game/GameSetup.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

GameWorld::GameWorld() : GameWorld(TEST_RESOURCE_DIR) {}

GameWorld::GameWorld(std::filesystem::path resource_dir, std::uint64_t seed) : TestWorld(resource_dir, seed) {
  // A test world whose settings do not load is a broken test set-up.
  if (!game::SetupGameWorld(*world, {}))
    ADD_FAILURE() << "the game settings of " << resource_dir << " did not load";
}

}  // namespace testing_support
