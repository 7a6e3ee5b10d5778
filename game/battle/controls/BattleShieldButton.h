#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/frame/widgets/HoldableButton.h"

namespace game {

class BattleMagicShieldController;

// The shield's hold button: a press raises the shield, a release or the
// pointer leaving the button lowers it.
class BattleShieldButton : public HoldableButton {
 public:
  static void Describe(engine::TypeBuilder<BattleShieldButton>& t);
  // Set by the shield controller's Initialize.
  engine::Ref<BattleMagicShieldController> ShieldController;

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnPointerExit(const engine::PointerEventData& e) override;

 private:
  void Lower();
};

}  // namespace game
