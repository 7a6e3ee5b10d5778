#include "tests/frame/SpriteAtlasLoaderTestSupport.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Json.h"
#include "engine/resource/Resources.h"
#include "game/GameSetup.h"

namespace frame_test {

AtlasRig::AtlasRig(bool built_in_copy) {
  game::RegisterGameTypes(world->types());
  if (built_in_copy) {
    const auto p = world->resources().Root() / "SpriteAtlas/bullet.json";
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << R"({"sprites": [{"name": "bullet_120207_01", "size": [8, 8]}]})";
  }
  loader = world->CreateObject("Atlases")->AddComponent<SpriteAtlasLoader>();
}

AtlasRig::~AtlasRig() = default;

SpriteAtlasLoader::LoadFinishEvent AtlasRig::Keep() {
  return [this](const AtlasSprite* s) {
    answers.push_back(s != nullptr ? s->name + "@" + std::to_string(static_cast<int>(s->size.x)) : "-");
  };
}

int ShippedWidth(int index) {
  const auto atlas = nlohmann::json::parse(bundle_test::ContentText("SpriteAtlas/bullet.json"));
  return atlas["sprites"][index]["size"][0].get<int>();
}

}  // namespace frame_test
