#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/controls/BattleTimerButtonView.h"

namespace game {

class BattleCardIcon;

// One card's display in the row: the item's name, the uses left of the
// most, the icon, the cool-time timer with its gauge, the in-use and ban
// marks, and the three anchors the card moves by (its place, the selection
// anchor, the use anchor) with its tilt. Each part may be absent; an
// operation on an absent part does nothing. Its button's click (the action
// "OnClick") goes to the card row with this view.
class BattleCardView : public BattleTimerButtonView {
 public:
  static void Describe(engine::TypeBuilder<BattleCardView>& t);
  engine::Ref<engine::Text> item_name;
  engine::Ref<engine::Text> amount;
  engine::Ref<engine::Text> max;
  engine::Ref<engine::SceneObject> amount_max_root;
  engine::Ref<BattleCardIcon> icon;
  int index = 0;  // the card's slot, 0 to 2
  engine::Ref<engine::SceneObject> base_position;
  engine::Ref<engine::SceneObject> card_position_select;
  engine::Ref<engine::SceneObject> card_position_active;
  engine::Ref<engine::SceneObject> rotate;

  // The icon "BattleCardIcon" and the six-digit battle item id (built-in in
  // the tutorial battle).
  void SetIcon(int battle_item_id);
  void SetCoolTime(bool on);
  void SetCanNotUse(bool on);
  void SetAmountMaxVisible(bool on);
  void SetButtonInteractable(bool on);
  void SetMax(int number);
  // The number in decimal; at 0 the text turns grey for good.
  void SetAmount(int number);
  void SetItemName(const std::string& name);

  void OnClick();

  bool IsButtonInteractable() const;
};

}  // namespace game
