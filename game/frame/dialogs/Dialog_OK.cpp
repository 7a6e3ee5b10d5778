#include "game/frame/dialogs/Dialog_OK.h"

#include "engine/reflect/TypeRegistry.h"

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

void Dialog_OK::RunCompletion() {
  const engine::Ref<Dialog_OK> self(this);
  RunEvents(events);
  if (self && callback) callback();
}

void Dialog_OK::Describe(engine::TypeBuilder<Dialog_OK>& t) {
  t.Base<DialogBase>()
      .Field("title_label", &Dialog_OK::title_label)
      .Field("message_label", &Dialog_OK::message_label)
      .Field("button_label", &Dialog_OK::button_label)
      .Action("OnButtonOK", &Dialog_OK::OnButtonOK);
}

}  // namespace game
