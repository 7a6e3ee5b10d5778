#pragma once
#include "game/battle/controls/BattleTimerButtonView.h"

namespace game {

// The shield button's display: the raised mark, the broken timer with its
// gauge, and the ban mark.
class BattleShieldView : public BattleTimerButtonView {
 public:
  static void Describe(engine::TypeBuilder<BattleShieldView>& t);

  // Shows the timer; the button is interactable exactly when not broken.
  void SetBroken(bool on);
  // Shows the ban mark; the button is interactable exactly when usable.
  void SetCanNotUse(bool on);
};

}  // namespace game
