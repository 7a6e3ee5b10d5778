#include "game/frame/screen/DisactiveOnTutorial.h"

#include "engine/core/World.h"
#include "game/data/GlobalData.h"

namespace game {

void DisactiveOnTutorial::Start() {
  if (world().State<GlobalData>().SaveData.userData.tutorialState != TutorialState::Finished)
    object().SetActive(false);
}

}  // namespace game
