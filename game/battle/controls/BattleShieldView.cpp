/*
 * Ties each mark to the button lock: one flag shows the broken timer or the ban and locks the
 * button too.
 */
#include "game/battle/controls/BattleShieldView.h"

#include "engine/reflect/TypeRegistry.h"

namespace game {

void BattleShieldView::SetBroken(bool on) {
  ShowTimer(on);
  LockButton(on);
}

void BattleShieldView::SetCanNotUse(bool on) {
  ShowBan(on);
  LockButton(on);
}

void BattleShieldView::Describe(engine::TypeBuilder<BattleShieldView>& t) { t.Base<BattleTimerButtonView>(); }

}  // namespace game
