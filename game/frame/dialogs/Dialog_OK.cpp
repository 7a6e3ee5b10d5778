#include "game/frame/dialogs/Dialog_OK.h"

namespace game {

void Dialog_OK::Start() { Refresh(); }

void Dialog_OK::Refresh() {
  SetText(title_label, title);
  SetText(message_label, message);
  SetText(button_label, button_text);
}

void Dialog_OK::OnButtonOK() {
  if (state_ != STATE::WAIT) return;
  state_ = STATE::CLOSE;
  StartClosingScale(/*unscaled=*/true);
}

bool Dialog_OK::InvokeAction(std::string_view method, std::string_view arg) {
  if (method == "OnButtonOK") {
    OnButtonOK();
    return true;
  }
  return DialogBase::InvokeAction(method, arg);
}

void Dialog_OK::RunCompletion() {
  const engine::Ref<Dialog_OK> self(this);
  RunEvents(events);
  if (self && callback) callback();
}

}  // namespace game
