#pragma once
#include <string_view>

#include "engine/reflect/TypeFwd.h"
#include "game/frame/dialogs/DialogRoot.h"

namespace game {

class ItemIcon;

// The popup of one received item: its icon (without frame), "x" and the
// amount, the item's name and effect text. OK in WAIT closes it on scaled
// time; the callback runs after the closing animation.
class RewardDialog : public DialogBase {
 public:
  static void Describe(engine::TypeBuilder<RewardDialog>& t);
  engine::Ref<ItemIcon> item_icon;
  engine::Ref<engine::Text> amount_text;
  engine::Ref<engine::Text> item_name;
  engine::Ref<engine::Text> item_description;
  DialogRoot::DialogCallBack callback;

  void SetData(int item_id, int amount, DialogRoot::DialogCallBack on_close);
  // Ignored outside WAIT.
  void OnButtonOK();

 protected:
  void RunCompletion() override;
};

}  // namespace game
