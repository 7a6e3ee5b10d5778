#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/reflect/DesignerEvent.h"
#include "engine/reflect/TypeFwd.h"
#include "game/frame/dialogs/CommonMessage.h"

namespace game {

// Designer-configured openers: scene data names the message ids and the
// events, and CreateDialog (also an action for designer events) opens the
// dialog. The events run from the creator's object paths. comment is a
// designer note with no effect.

class DialogCreater_Mini : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<DialogCreater_Mini>& t);
  std::string comment;
  int title_id = 0;
  int message_id = 0;
  engine::DesignerEvent event_finish;

  void CreateDialog();
};

class DialogCreater_OK : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<DialogCreater_OK>& t);
  std::string comment;
  int title_id = 0;
  int message_id = 0;
  int button_text_id = 0;
  engine::DesignerEvent event_ok;

  // Replacements for the title, the message and the button text (each may be empty).
  void CreateDialog(const CommonMessage::Replacements& title = {},
                    const CommonMessage::Replacements& message = {},
                    const CommonMessage::Replacements& button = {});
};

class DialogCreater_YesNo : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<DialogCreater_YesNo>& t);
  std::string comment;
  int title_id = 0;
  int message_id = 0;
  int button_text_yes_id = 0;
  int button_text_no_id = 0;
  engine::DesignerEvent event_yes;
  engine::DesignerEvent event_no;

  void CreateDialog();
};

}  // namespace game
