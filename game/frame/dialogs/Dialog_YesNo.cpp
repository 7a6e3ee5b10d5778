#include "game/frame/dialogs/Dialog_YesNo.h"

#include "engine/reflect/TypeRegistry.h"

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

void Dialog_YesNo::RunCompletion() {
  const engine::Ref<Dialog_YesNo> self(this);
  RunEvents(flag_ ? events_yes : events_no);
  if (!self) return;
  const auto& cb = flag_ ? callback_yes : callback_no;
  if (cb) cb();
}

void Dialog_YesNo::Describe(engine::TypeBuilder<Dialog_YesNo>& t) {
  t.Base<DialogBase>()
      .Field("title_label", &Dialog_YesNo::title_label)
      .Field("message_label", &Dialog_YesNo::message_label)
      .Field("button_yes_label", &Dialog_YesNo::button_yes_label)
      .Field("button_no_label", &Dialog_YesNo::button_no_label)
      .Action("OnButtonResult", &Dialog_YesNo::OnButtonResult);
}

}  // namespace game
