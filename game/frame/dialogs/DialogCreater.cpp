#include "game/frame/dialogs/DialogCreater.h"

#include "game/frame/dialogs/DialogRoot.h"

namespace game {

void DialogCreater_Mini::CreateDialog() {
  DialogRoot::OpenDialog_Mini(world(), CommonMessage::Get(world(), title_id), CommonMessage::Get(world(), message_id),
                              event_finish, &object());
}

bool DialogCreater_Mini::InvokeAction(std::string_view method, std::string_view) {
  if (method != "CreateDialog") return false;
  CreateDialog();
  return true;
}

void DialogCreater_OK::CreateDialog(const CommonMessage::Replacements& title, const CommonMessage::Replacements& message,
                                    const CommonMessage::Replacements& button) {
  DialogRoot::OpenDialog_OK(world(), CommonMessage::Get(world(), title_id, title),
                            CommonMessage::Get(world(), message_id, message),
                            CommonMessage::Get(world(), button_text_id, button), event_ok, &object());
}

bool DialogCreater_OK::InvokeAction(std::string_view method, std::string_view) {
  if (method != "CreateDialog") return false;
  CreateDialog();
  return true;
}

void DialogCreater_YesNo::CreateDialog() {
  DialogRoot::OpenDialog_YesNo(world(), CommonMessage::Get(world(), title_id), CommonMessage::Get(world(), message_id),
                               CommonMessage::Get(world(), button_text_yes_id),
                               CommonMessage::Get(world(), button_text_no_id), event_yes, event_no, &object());
}

bool DialogCreater_YesNo::InvokeAction(std::string_view method, std::string_view) {
  if (method != "CreateDialog") return false;
  CreateDialog();
  return true;
}

}  // namespace game
