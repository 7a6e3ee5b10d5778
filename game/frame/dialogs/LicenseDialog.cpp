#include "game/frame/dialogs/LicenseDialog.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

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

void LicenseDialog::Describe(engine::TypeBuilder<LicenseDialog>& t) {
  t.Field("tween", &LicenseDialog::tween).Action("OnButtonOK", &LicenseDialog::OnButtonOK);
}

}  // namespace game
