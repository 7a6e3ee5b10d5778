#include "game/tutorial/TutorialTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/tutorial/Scene_Prologue.h"
#include "game/tutorial/Scene_TutorialGetTower.h"
#include "game/tutorial/Scene_TutorialTalk.h"
#include "game/tutorial/Scene_TutorialTop.h"

namespace game {

void RegisterTutorialTypes(engine::TypeRegistry& types) {
  types.Add<Scene_TutorialTop>("Scene_TutorialTop");
  types.Add<Scene_Prologue>("Scene_Prologue");
  types.Add<Scene_TutorialGetTower>("Scene_TutorialGetTower");
  types.Add<Scene_TutorialTalk>("Scene_TutorialTalk");
}

}  // namespace game
