#include "game/frame/CriticalErrorManager.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/frame/SceneControl.h"
#include "game/frame/dialogs/DialogCreater.h"
#include "game/frame/sound/Snd.h"

namespace game {

void CriticalErrorManager::Awake() {
  WorldService::Awake();
  world().KeepAcrossScenes(&object());
}

void CriticalErrorManager::ShowDataSaveError() {
  world().log().Error("data error: a change could not be applied");
  if (DialogCreater_OK* notice = data_save_error.Get())
    notice->CreateDialog();
  else
    world().log().Error("CriticalErrorManager: the data-error notice has no opener");
}

void CriticalErrorManager::BackToTitle() {
  Snd::Stop(world());
  SceneControl::SetNowScene(world(), SceneControl::SCENE::TITLE);
}

void CriticalErrorManager::Describe(engine::TypeBuilder<CriticalErrorManager>& t) {
  t.Field("data_save_error", &CriticalErrorManager::data_save_error)
      .Action("BackToTitle", &CriticalErrorManager::BackToTitle)
      .Action("ShowDataSaveError", &CriticalErrorManager::ShowDataSaveError);
}

}  // namespace game
