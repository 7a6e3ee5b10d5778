/*
 * Passes presses, releases and exits to the shield controller first and then to HoldableButton,
 * which receives each event whatever the shield does. Until ShieldController is set, only the base
 * class reacts.
 */
#include "game/battle/controls/BattleShieldButton.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/controls/BattleMagicShieldController.h"

namespace game {

void BattleShieldButton::OnPointerDown(const engine::PointerEventData& e) {
  world().log().Info("OnPointerDown");
  if (BattleMagicShieldController* c = ShieldController.Get()) c->OnActiveShield();
  HoldableButton::OnPointerDown(e);
}

// Shared by release and exit. Cancel is called only in the Active state, so letting go during
// Break or BrokenWait leaves the recovery alone.
void BattleShieldButton::Lower() {
  BattleMagicShieldController* c = ShieldController.Get();
  if (c != nullptr && c->state() == BattleMagicShieldController::State::Active) c->Cancel();
}

void BattleShieldButton::OnPointerUp(const engine::PointerEventData& e) {
  world().log().Info("OnPointerUp");
  Lower();
  HoldableButton::OnPointerUp(e);
}

void BattleShieldButton::OnPointerExit(const engine::PointerEventData& e) {
  world().log().Info("OnPointerExit");
  Lower();
  HoldableButton::OnPointerExit(e);
}

void BattleShieldButton::Describe(engine::TypeBuilder<BattleShieldButton>& t) { t.Base<HoldableButton>(); }

}  // namespace game
