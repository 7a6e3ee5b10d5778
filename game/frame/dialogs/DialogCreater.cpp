#include "game/frame/dialogs/DialogCreater.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/frame/dialogs/DialogRoot.h"

namespace game {

void DialogCreater_Mini::CreateDialog() {
  DialogRoot::OpenDialog_Mini(world(), CommonMessage::Get(world(), title_id),
                              CommonMessage::Get(world(), message_id), event_finish, &object());
}

void DialogCreater_OK::CreateDialog(const CommonMessage::Replacements& title,
                                    const CommonMessage::Replacements& message,
                                    const CommonMessage::Replacements& button) {
  DialogRoot::OpenDialog_OK(world(), CommonMessage::Get(world(), title_id, title),
                            CommonMessage::Get(world(), message_id, message),
                            CommonMessage::Get(world(), button_text_id, button), event_ok, &object());
}

void DialogCreater_YesNo::CreateDialog() {
  DialogRoot::OpenDialog_YesNo(
      world(), CommonMessage::Get(world(), title_id), CommonMessage::Get(world(), message_id),
      CommonMessage::Get(world(), button_text_yes_id), CommonMessage::Get(world(), button_text_no_id),
      event_yes, event_no, &object());
}

void DialogCreater_Mini::Describe(engine::TypeBuilder<DialogCreater_Mini>& t) {
  t.Field("comment", &DialogCreater_Mini::comment)
      .Field("title_id", &DialogCreater_Mini::title_id)
      .Field("message_id", &DialogCreater_Mini::message_id)
      .Field("event_finish", &DialogCreater_Mini::event_finish)
      .Action("CreateDialog", &DialogCreater_Mini::CreateDialog);
}

void DialogCreater_OK::Describe(engine::TypeBuilder<DialogCreater_OK>& t) {
  t.Field("comment", &DialogCreater_OK::comment)
      .Field("title_id", &DialogCreater_OK::title_id)
      .Field("message_id", &DialogCreater_OK::message_id)
      .Field("button_text_id", &DialogCreater_OK::button_text_id)
      .Field("event_ok", &DialogCreater_OK::event_ok)
      .Action("CreateDialog", [](DialogCreater_OK& d) { d.CreateDialog(); });
}

void DialogCreater_YesNo::Describe(engine::TypeBuilder<DialogCreater_YesNo>& t) {
  t.Field("comment", &DialogCreater_YesNo::comment)
      .Field("title_id", &DialogCreater_YesNo::title_id)
      .Field("message_id", &DialogCreater_YesNo::message_id)
      .Field("button_text_yes_id", &DialogCreater_YesNo::button_text_yes_id)
      .Field("button_text_no_id", &DialogCreater_YesNo::button_text_no_id)
      .Field("event_yes", &DialogCreater_YesNo::event_yes)
      .Field("event_no", &DialogCreater_YesNo::event_no)
      .Action("CreateDialog", &DialogCreater_YesNo::CreateDialog);
}

}  // namespace game
