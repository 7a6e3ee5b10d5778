#include "game/battle/scene/PauseDialog.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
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
    world().log().Error("PauseDialog '" + object().Path() +
                        "': no retire confirmation is set; the battle stays paused");
}

void PauseDialog::Describe(engine::TypeBuilder<PauseDialog>& t) {
  t.Field("on_back_battle", &PauseDialog::on_back_battle)
      .Field("dialog_retire", &PauseDialog::dialog_retire)
      .Action("OnButtonBack", &PauseDialog::OnButtonBack)
      .Action("OnButtonRetire", &PauseDialog::OnButtonRetire);
}

}  // namespace game
