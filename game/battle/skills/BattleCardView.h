#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class BattleCardIcon;

// One card's display in the row: the item's name, the uses left of the
// most, the icon, the cool-time timer with its gauge, the in-use and ban
// marks, and the three anchors the card moves by (its place, the selection
// anchor, the use anchor) with its tilt. Each part may be absent; an
// operation on an absent part does nothing. Its button's click (the action
// "OnClick") goes to the card row with this view.
class BattleCardView : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleCardView>& t);
  engine::Ref<engine::Text> item_name;
  engine::Ref<engine::Text> amount;
  engine::Ref<engine::Text> max;
  engine::Ref<engine::SceneObject> amount_max_root;
  engine::Ref<BattleCardIcon> icon;
  engine::Ref<engine::Text> timer_text;
  engine::Ref<engine::SceneObject> timer_root;
  engine::Ref<engine::Image> timer_gauge;
  engine::Ref<engine::SceneObject> active_root;
  engine::Ref<engine::SceneObject> ban_root;
  int index = 0;  // the card's slot, 0 to 2
  engine::Ref<engine::SceneObject> base_position;
  engine::Ref<engine::SceneObject> card_position_select;
  engine::Ref<engine::SceneObject> card_position_active;
  engine::Ref<engine::SceneObject> rotate;
  engine::Ref<engine::Button> button;

  // The icon "BattleCardIcon" and the six-digit battle item id (built-in in
  // the tutorial battle).
  void SetIcon(int battle_item_id);
  void SetActive(bool on);
  void SetCoolTime(bool on);
  void SetCanNotUse(bool on);
  void SetAmountMaxVisible(bool on);
  void SetButtonInteractable(bool on);
  // The whole seconds, two digits at least ("02"), and the gauge's fill.
  void SetTimer(int seconds, float fill);
  void SetMax(int number);
  // The number in decimal; at 0 the text turns grey for good.
  void SetAmount(int number);
  void SetItemName(const std::string& name);
  static void SetText(engine::Text* text, int number);

  void OnClick();

  bool IsActiveShown() const;
  bool IsCoolTimeShown() const;
  bool IsBanShown() const;
  bool IsButtonInteractable() const;
};

}  // namespace game
