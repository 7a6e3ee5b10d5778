#include "game/battle/scene/PauseDialog.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/frame/dialogs/DialogCreater.h"

namespace game {

void PauseDialog::OnButtonBack() {
  object().SetActive(false);
  on_back_battle.Invoke(world(), &object());
}

void PauseDialog::OnButtonRetire() {
  if (DialogCreater_YesNo* dialog = dialog_retire.Get())
    dialog->CreateDialog();
  else
    world().log().Error("PauseDialog '" + object().Path() + "': no retire confirmation is set; the battle stays paused");
}

bool PauseDialog::InvokeAction(std::string_view method, std::string_view) {
  if (method == "OnButtonBack") return OnButtonBack(), true;
  if (method == "OnButtonRetire") return OnButtonRetire(), true;
  return false;
}

}  // namespace game
