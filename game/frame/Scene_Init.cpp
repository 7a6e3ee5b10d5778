#include "game/frame/Scene_Init.h"

#include "engine/core/World.h"
#include "game/data/MasterAccess.h"
#include "game/data/MasterTables.h"
#include "game/frame/SceneControl.h"

namespace game {

void Scene_Init::Awake() {
  // The save format's field descriptions are compiled in, so there is no
  // resolver chain to register before the tables load.
  AppScene::Awake();
  MasterAccess access(world());
  access.LoadBuiltInTables();
  world().log().Info("master tables loaded: " + std::to_string(world().State<MasterTables>().LoadedCount()));
}

void Scene_Init::FixedUpdate() {
  SceneControl::SetNowScene(world(), SceneControl::SCENE::TITLE);
  AppScene::FixedUpdate();
}

}  // namespace game
