#pragma once
#include <string>
#include <string_view>

#include "engine/reflect/TypeFwd.h"
#include "game/frame/dialogs/DialogRoot.h"

namespace game {

// The two-button dialog. The first answer given in WAIT is kept (Flag: true
// for yes) and closes it on real time; the yes or the no handlers run after
// the closing animation, never both.
class Dialog_YesNo : public DialogBase {
 public:
  static void Describe(engine::TypeBuilder<Dialog_YesNo>& t);
  engine::Ref<engine::Text> title_label;
  engine::Ref<engine::Text> message_label;
  engine::Ref<engine::Text> button_yes_label;
  engine::Ref<engine::Text> button_no_label;
  std::string title;
  std::string message;
  std::string button_text_yes;
  std::string button_text_no;
  engine::DesignerEvent events_yes;
  engine::DesignerEvent events_no;
  DialogRoot::DialogCallBack callback_yes;
  DialogRoot::DialogCallBack callback_no;

  void Start() override;
  void Refresh();
  // Ignored outside WAIT.
  void OnButtonResult(bool flag);
  bool Flag() const { return flag_; }

 protected:
  void RunCompletion() override;

 private:
  bool flag_ = false;
};

}  // namespace game
