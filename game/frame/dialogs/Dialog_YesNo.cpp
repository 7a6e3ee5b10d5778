#include "game/frame/dialogs/Dialog_YesNo.h"

namespace game {

void Dialog_YesNo::Start() { Refresh(); }

void Dialog_YesNo::Refresh() {
  SetText(title_label, title);
  SetText(message_label, message);
  SetText(button_yes_label, button_text_yes);
  SetText(button_no_label, button_text_no);
}

void Dialog_YesNo::OnButtonResult(bool flag) {
  if (state_ != STATE::WAIT) return;
  flag_ = flag;
  state_ = STATE::CLOSE;
  StartClosingScale(/*unscaled=*/true);
}

bool Dialog_YesNo::InvokeAction(std::string_view method, std::string_view arg) {
  if (method == "OnButtonResult") {
    OnButtonResult(arg == "true" || arg == "1");
    return true;
  }
  return DialogBase::InvokeAction(method, arg);
}

void Dialog_YesNo::RunCompletion() {
  const engine::Ref<Dialog_YesNo> self(this);
  RunEvents(flag_ ? events_yes : events_no);
  if (!self) return;
  const auto& cb = flag_ ? callback_yes : callback_no;
  if (cb) cb();
}

}  // namespace game
