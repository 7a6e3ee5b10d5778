#pragma once
#include <string>
#include <string_view>

#include "engine/reflect/TypeFwd.h"
#include "game/frame/dialogs/DialogRoot.h"

namespace game {

// The one-button dialog. OK in WAIT closes it (scaling on real time, so it
// closes while the game is paused); the designer events and the callback run
// after the closing animation.
class Dialog_OK : public DialogBase {
 public:
  static void Describe(engine::TypeBuilder<Dialog_OK>& t);
  engine::Ref<engine::Text> title_label;
  engine::Ref<engine::Text> message_label;
  engine::Ref<engine::Text> button_label;
  std::string title;
  std::string message;
  std::string button_text;
  engine::DesignerEvent events;
  DialogRoot::DialogCallBack callback;

  void Start() override;
  void Refresh();
  // Ignored outside WAIT.
  void OnButtonOK();

 protected:
  void RunCompletion() override;
};

}  // namespace game
