#include "game/frame/dialogs/LicenseDialog.h"

#include "engine/core/World.h"

namespace game {

void LicenseDialog::OnButtonOK() {
  if (is_close_) return;
  is_close_ = true;
  StartRoutine(Closing());
}

engine::Routine LicenseDialog::Closing() {
  if (engine::TweenAnimation* t = tween.Get()) t->PlayBackwards();
  co_await engine::Seconds(0.5);
  world().Destroy(&object());
}

bool LicenseDialog::InvokeAction(std::string_view method, std::string_view) {
  if (method != "OnButtonOK") return false;
  OnButtonOK();
  return true;
}

}  // namespace game
