#include "game/frame/SceneControl.h"

#include "engine/core/World.h"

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

void SceneControl::Awake() {
  world().KeepAcrossScenes(&object());
  world().SetTargetFrameRate(60);
  // The advert component joins this object when adverts exist; none is a valid state.
  for (const auto& c : object().components())
    if (c.get() != this && c->TypeName() == "VYRAds") ads_.Reset(c.get());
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
