#include "game/menus/Scene_ToSpEnemy.h"

#include "engine/core/World.h"
#include "game/frame/SceneControl.h"

namespace game {

void Scene_ToSpEnemy::Awake() {
  AppScene::Awake();
  SceneControl::SetNowScene(world(), SceneControl::SCENE::SELECTAREA);
}

}  // namespace game
