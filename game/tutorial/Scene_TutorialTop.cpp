#include "game/tutorial/Scene_TutorialTop.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/data/MenuGameData.h"
#include "game/frame/SceneControl.h"
#include "game/frame/sound/Snd.h"

namespace game {

void Scene_TutorialTop::Awake() {
  SceneControllerBase::Awake();
  Dispatch(world());
}

void Scene_TutorialTop::Dispatch(engine::World& world) {
  const TutorialState step = world.State<GlobalData>().SaveData.userData.tutorialState;
  switch (step) {
    case TutorialState::None:
    case TutorialState::Prologue:
      ToPrologue(world);
      return;
    case TutorialState::TutorialBattle:
      ToBattle(world);
      return;
    case TutorialState::TowerGet:
      Snd::Stop(world, Snd::CH::BGM);
      ToGetTower(world);
      return;
    case TutorialState::TalkTowerAndZazir:
      ToTalk(world);
      return;
    case TutorialState::Finished:
      break;
  }
  world.log().Warning("Scene_TutorialTop: tutorial step " + std::to_string(static_cast<int>(step)) +
                      " has no tutorial scene; the dispatcher does nothing");
}

void Scene_TutorialTop::ToPrologue(engine::World& world) {
  MenuGameData::Instance(world).IsTutorial = true;
  SceneControl::SetNowScene(world, SceneControl::SCENE::PROLOGUE);
}

void Scene_TutorialTop::ToBattle(engine::World& world) {
  MenuGameData& menu = MenuGameData::Instance(world);
  menu.IsTutorial = true;
  menu.SelectedQuestID = kTutorialQuest;
  menu.SelectedWorldID = kTutorialWorld;
  menu.SelectedAreaID = kTutorialArea;
  menu.summonerDatas = std::vector<SummonerData>{SummonerData{}};
  SceneControl::SetNowScene(world, SceneControl::SCENE::BATTLE);
}

void Scene_TutorialTop::ToGetTower(engine::World& world) {
  SceneControl::SetNowScene(world, SceneControl::SCENE::TUTORIAL_GET_TOWER);
}

void Scene_TutorialTop::ToTalk(engine::World& world) {
  SceneControl::SetNowScene(world, SceneControl::SCENE::TUTORIAL_TALK);
}

void Scene_TutorialTop::Describe(engine::TypeBuilder<Scene_TutorialTop>&) {}

}  // namespace game
