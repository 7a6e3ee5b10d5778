#include "tests/frame/sound/SndTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/Resources.h"
#include "game/GameSetup.h"
#include "game/data/ParamCurve.h"

namespace snd_test {
namespace {

std::string ReadContent(const std::string& rel) {
  std::ifstream in(std::filesystem::path(TEST_CONTENT_DIR) / rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

SoundRig::SoundRig() {
  game::RegisterGameTypes(world->types());
  Write("Sounds/bgm_test.json", R"({"length": 60})");
  Write("Sounds/se_a.json", R"({"length": 0.5})");
  Write("Sounds/se_b.json", R"({"length": 2})");
  WriteSoundTable(*world);
  auto* curves = world->CreateObject("ParamCurve")->AddComponent<game::ParamCurve>();
  curves->curve_sound_volume = engine::Curve({{0, 0, 0.5f, 0.5f}, {1, 1, 1.5f, 1.5f}});
  engine::SceneObject* app = world->CreateObject("AppBase");
  world->Instantiate(nlohmann::json::parse(ReadContent("System/Sound.json")), "System/Sound", app);
  snd = game::Snd::Instance(*world);
  EXPECT_NE(snd, nullptr);
}

void SoundRig::Write(const std::string& rel, const std::string& text) {
  auto p = world->resources().Root() / rel;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

}  // namespace snd_test
