#include "game/frame/SceneControl.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/frame/AppScene.h"
#include "game/frame/Fader.h"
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

// A scene opens the shutter itself once it is ready; one that has no scene
// controller (yet) would stay behind a closed shutter, so it is opened here.
void SceneControl::OpenShutterWithoutController(engine::World& world) {
  if (Fader::Mode(world) != Fader::MODE::FADEOUT_COMPLETE) return;
  for (engine::SceneObject* root : world.roots())
    if (root->GetComponentInChildren<AppScene>(true) != nullptr) return;
  world.log().Info("SceneControl: " + world.CurrentSceneName() +
                   " has no scene controller; the shutter opens");
  Fader::FadeIn(world);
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
  engine::World& w = world();
  world().LoadSceneAsync(std::string(name), [&w](bool ok) {
    if (ok) OpenShutterWithoutController(w);
  });
  s.oldScene = s.nowScene;
  world().ReleaseUnusedAssets();
}

}  // namespace game
