#include "game/menus/Scene_ToEnding.h"

#include "engine/core/World.h"
#include "game/data/MenuGameData.h"
#include "game/frame/SceneControl.h"

namespace game {

void Scene_ToEnding::Awake() {
  AppScene::Awake();
  MenuGameData& menu = MenuGameData::Instance(world());
  KeptMenuGameData& kept = world().State<KeptMenuGameData>();
  kept.SelectedQuestID = menu.SelectedQuestID;
  kept.SelectedWorldID = menu.SelectedWorldID;
  kept.SelectedAreaID = menu.SelectedAreaID;
  kept.LastPlayedWorldID = menu.LastPlayedWorldID;
  menu.SelectedQuestID = kEndingQuestID;
  menu.SelectedWorldID = kEndingWorldID;
  menu.SelectedAreaID = kEndingAreaID;
  menu.LastPlayedWorldID = kEndingWorldID;
  SceneControl::SetNowScene(world(), SceneControl::SCENE::BATTLE);
}

void Scene_ToEnding::RestoreMenuGameData(engine::World& world) {
  const KeptMenuGameData& kept = world.State<KeptMenuGameData>();
  MenuGameData& menu = MenuGameData::Instance(world);
  menu.SelectedQuestID = kept.SelectedQuestID;
  menu.SelectedWorldID = kept.SelectedWorldID;
  menu.SelectedAreaID = kept.SelectedAreaID;
  menu.LastPlayedWorldID = kept.LastPlayedWorldID;
}

}  // namespace game
