#include "game/frame/CriticalErrorManager.h"

#include "engine/core/World.h"
#include "game/frame/dialogs/DialogCreater.h"
#include "game/frame/SceneControl.h"
#include "game/frame/sound/Snd.h"

namespace game {

CriticalErrorManager* CriticalErrorManager::Instance(engine::World& world) { return world.Service<CriticalErrorManager>(); }

void CriticalErrorManager::Awake() {
  world().KeepAcrossScenes(&object());
  world().SetService<CriticalErrorManager>(this);
}

void CriticalErrorManager::OnDestroy() { world().ClearService<CriticalErrorManager>(this); }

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

bool CriticalErrorManager::InvokeAction(std::string_view method, std::string_view) {
  if (method == "BackToTitle") {
    BackToTitle();
    return true;
  }
  if (method == "ShowDataSaveError") {
    ShowDataSaveError();
    return true;
  }
  return false;
}

}  // namespace game
