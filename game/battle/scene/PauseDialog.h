#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/DesignerEvent.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

class DialogCreater_YesNo;

// The pause panel of the battle. Back hides the panel and runs
// on_back_battle (in the battle scene it reaches Scene_Battle's
// OnBackFromPause); retire opens the yes/no confirmation, whose events are
// set in the scene (yes reaches Scene_Battle's OnRetire, no leaves the battle
// paused). Its buttons reach it through designer events.
class PauseDialog : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<PauseDialog>& t);
  // Designer fields.
  engine::DesignerEvent on_back_battle;            // run when the player goes back to the battle
  engine::Ref<DialogCreater_YesNo> dialog_retire;  // the retire confirmation

  void OnButtonBack();
  void OnButtonRetire();
};

}  // namespace game
