#pragma once
#include "game/battle/controls/BattleTimerButtonView.h"

namespace game {

// The magic button's display: the running mark, the cool-time timer with its
// gauge, and the ban mark.
class BattleMagicView : public BattleTimerButtonView {
 public:
  static void Describe(engine::TypeBuilder<BattleMagicView>& t);

  // Shows the timer; the button is interactable exactly when not cooling.
  void SetCoolTime(bool on);
  // Shows the ban mark; the button is interactable exactly when usable.
  void SetCanNotUse(bool on);
};

}  // namespace game
