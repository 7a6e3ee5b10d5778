#pragma once
#include "engine/core/Component.h"

namespace game {

// Persistent holder of the data-error notice (opened when a familiar
// level-up cannot be applied) and of the way back to the title.
class CriticalErrorManager : public engine::Component {
 public:
  // Message ids of the data-error notice (designer): title, body, button.
  int data_save_error_title = 0;
  int data_save_error_message = 0;
  int data_save_error_button = 0;

  static CriticalErrorManager* Instance(engine::World& world);

  // Opens the data-error notice.
  void ShowDataSaveError();

  // Stops all sound and requests the title.
  void BackToTitle();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
