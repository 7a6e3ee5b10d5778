/*
 * Ties each mark to the button lock: one flag shows the timer or the ban and locks the button with
 * it.
 */
#include "game/battle/controls/BattleMagicView.h"

#include "engine/reflect/TypeRegistry.h"

namespace game {

void BattleMagicView::SetCoolTime(bool on) {
  ShowTimer(on);
  LockButton(on);
}

void BattleMagicView::SetCanNotUse(bool on) {
  ShowBan(on);
  LockButton(on);
}

void BattleMagicView::Describe(engine::TypeBuilder<BattleMagicView>& t) { t.Base<BattleTimerButtonView>(); }

}  // namespace game
