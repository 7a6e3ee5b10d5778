#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/resource/Resources.h"
#include "game/GameSetup.h"
#include "game/frame/SpriteAtlasLoader.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/support/TestWorld.h"

namespace frame_test {

using game::AtlasSprite;
using game::SpriteAtlasLoader;

// A World with a scene atlas loader, a bundle server and, when asked for, a
// built-in "SpriteAtlas/bullet" whose sprites are 8 x 8 (the shipped atlas,
// which its bundle carries, has other sizes).
struct AtlasRig {
  explicit AtlasRig(bool built_in_copy = false) {
    game::RegisterGameTypes(world->types());
    if (built_in_copy) {
      const auto p = world->resources().Root() / "SpriteAtlas/bullet.json";
      std::filesystem::create_directories(p.parent_path());
      std::ofstream(p) << R"({"sprites": [{"name": "bullet_120207_01", "size": [8, 8]}]})";
    }
    loader = world->CreateObject("Atlases")->AddComponent<SpriteAtlasLoader>();
  }
  // Records each answer: the sprite's name and width, or "-".
  SpriteAtlasLoader::LoadFinishEvent Keep() {
    return [this](const AtlasSprite* s) {
      answers.push_back(s != nullptr ? s->name + "@" + std::to_string(static_cast<int>(s->size.x)) : "-");
    };
  }
  testing_support::TestWorld world;
  bundle_test::WorldBundles bundles{*world};
  SpriteAtlasLoader* loader = nullptr;
  std::vector<std::string> answers;
};

// The width of the shipped atlas's sprite at this index.
inline int ShippedWidth(int index) {
  const auto atlas = nlohmann::json::parse(bundle_test::ContentText("SpriteAtlas/bullet.json"));
  return atlas["sprites"][index]["size"][0].get<int>();
}

}  // namespace frame_test
