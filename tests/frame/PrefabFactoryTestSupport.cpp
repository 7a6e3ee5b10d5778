#include "tests/frame/PrefabFactoryTestSupport.h"

#include <filesystem>
#include <fstream>

#include "engine/resource/Resources.h"
#include "game/GameSetup.h"

namespace frame_test {

void PrefabFactoryTest::SetUp() {
  game::RegisterGameTypes(world->types());
  world->CreateObject("Services")->AddComponent<PrefabFactory>();
}

void PrefabFactoryTest::Write(const std::string& rel, const std::string& object_name) {
  auto p = world->resources().Root() / (rel + ".json");
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p)
      << R"({"name":")" << object_name
      << R"(","transform":{"position":[3,4,0]},"components":[{"type":"SpriteRenderer","sprite":"s"}]})";
}

int PrefabFactoryTest::LinesWith(const std::string& text) const {
  int n = 0;
  for (const auto& e : world.log.Entries()) n += e.line.find(text) != std::string::npos;
  return n;
}

}  // namespace frame_test
