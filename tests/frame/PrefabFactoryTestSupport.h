#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "game/frame/PrefabFactory.h"
#include "tests/support/TestWorld.h"

namespace frame_test {

using game::PrefabFactory;
using testing_support::TestWorld;

// A World with the game's types and a prefab factory, writing templates
// into its resource tree and counting the factory's answers.
class PrefabFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Writes a template at rel (under the resource root, ".json" added) for
  // an object of this name with a sprite, placed at (3, 4, 0).
  void Write(const std::string& rel, const std::string& object_name);
  // Records every callback of a load.
  struct Calls {
    int count = 0;
    engine::SceneObject* last = nullptr;
    PrefabFactory::LoadFinishEvent Event() {
      return [this](engine::SceneObject* o) {
        ++count;
        last = o;
      };
    }
  };
  // How many logged lines hold this text.
  int LinesWith(const std::string& text) const;
  TestWorld world;
};

}  // namespace frame_test
