#pragma once
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/DesignerEvent.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

class DialogCreater_OK;

// Persistent holder of the data-error notice (opened when a familiar
// level-up cannot be applied) and of the way back to the title.
class CriticalErrorManager : public engine::WorldService<CriticalErrorManager> {
 public:
  static void Describe(engine::TypeBuilder<CriticalErrorManager>& t);
  // The designer-configured OK dialog of the data-error notice.
  engine::Ref<DialogCreater_OK> data_save_error;

  // Opens the data-error notice; without its opener the error is logged.
  void ShowDataSaveError();

  // Stops all sound and requests the title (bound to the notice's OK).
  void BackToTitle();

  void Awake() override;
};

}  // namespace game
