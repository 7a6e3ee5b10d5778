#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "game/GameSetup.h"
#include "game/frame/PrefabFactory.h"
#include "tests/support/TestWorld.h"

namespace frame_test {

using game::PrefabFactory;
using testing_support::TestWorld;

// A World with the game's types and a prefab factory, writing templates
// into its resource tree and counting the factory's answers.
class PrefabFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterGameTypes(world->types());
    world->CreateObject("Services")->AddComponent<PrefabFactory>();
  }
  void Write(const std::string& rel, const std::string& object_name) {
    auto p = world->resources().Root() / (rel + ".json");
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p)
        << R"({"name":")" << object_name
        << R"(","transform":{"position":[3,4,0]},"components":[{"type":"SpriteRenderer","sprite":"s"}]})";
  }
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
  int LinesWith(const std::string& text) const {
    int n = 0;
    for (const auto& e : world.log.Entries()) n += e.line.find(text) != std::string::npos;
    return n;
  }
  TestWorld world;
};

}  // namespace frame_test
