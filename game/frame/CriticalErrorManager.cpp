#include "game/frame/CriticalErrorManager.h"

#include "engine/core/World.h"
#include "game/frame/SceneControl.h"

namespace game {

CriticalErrorManager* CriticalErrorManager::Instance(engine::World& world) { return world.Service<CriticalErrorManager>(); }

void CriticalErrorManager::Awake() {
  world().KeepAcrossScenes(&object());
  world().SetService<CriticalErrorManager>(this);
}

void CriticalErrorManager::OnDestroy() { world().ClearService<CriticalErrorManager>(this); }

void CriticalErrorManager::ShowDataSaveError() {
  // The notice opens through the dialog host once dialogs exist; until then
  // the error is logged so it is never silent.
  world().log().Error("data error: a change could not be applied");
}

void CriticalErrorManager::BackToTitle() { SceneControl::SetNowScene(world(), SceneControl::SCENE::TITLE); }

}  // namespace game
