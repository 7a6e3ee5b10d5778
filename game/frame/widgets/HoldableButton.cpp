#include "game/frame/widgets/HoldableButton.h"

#include "engine/reflect/TypeRegistry.h"
namespace game {

void HoldableButton::OnPointerDown(const engine::PointerEventData& e) {
  is_pushed_ = true;
  engine::Button::OnPointerDown(e);
}

void HoldableButton::OnPointerUp(const engine::PointerEventData& e) {
  is_pushed_ = false;
  engine::Button::OnPointerUp(e);
}

void HoldableButton::OnPointerExit(const engine::PointerEventData& e) {
  is_pushed_ = false;
  engine::Button::OnPointerExit(e);
}

void HoldableButton::Describe(engine::TypeBuilder<HoldableButton>& t) { t.Base<engine::Button>(); }

}  // namespace game
