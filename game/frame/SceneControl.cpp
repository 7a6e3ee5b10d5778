#include "game/frame/SceneControl.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/frame/ads/VYRAds.h"

namespace game {

SceneControl::SCENE SceneControl::nowScene(engine::World& world) { return world.State<State>().nowScene; }

SceneControl::SCENE SceneControl::oldScene(engine::World& world) { return world.State<State>().oldScene; }

void SceneControl::SetNowScene(engine::World& world, SCENE scene) {
  const int n = static_cast<int>(scene);
  if (n < 0 || n >= kSceneCount) {
    world.log().Error("SceneControl: scene number " + std::to_string(n) + " refused");
    return;
  }
  world.State<State>().nowScene = scene;
}

void SceneControl::Describe(engine::TypeBuilder<SceneControl>& t) { t.Field("ads", &SceneControl::ads); }

void SceneControl::Awake() {
  world().KeepAcrossScenes(&object());
  world().SetTargetFrameRate(60);
}

void SceneControl::FixedUpdate() {
  State& s = world().State<State>();
  if (s.nowScene == s.oldScene) return;
  const std::string_view name = sceneName[static_cast<std::size_t>(s.nowScene)];
  world().LoadSceneAsync(std::string(name));
  s.oldScene = s.nowScene;
  world().ReleaseUnusedAssets();
}

}  // namespace game
