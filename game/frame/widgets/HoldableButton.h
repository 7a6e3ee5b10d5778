#pragma once
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Selectable.h"

namespace game {

// A button that knows whether it is held: IsPushed is true from the
// pointer's down on it until its up or its leaving the button.
class HoldableButton : public engine::Button {
 public:
  static void Describe(engine::TypeBuilder<HoldableButton>& t);
  bool IsPushed() const { return is_pushed_; }

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnPointerExit(const engine::PointerEventData& e) override;

 private:
  bool is_pushed_ = false;
};

}  // namespace game
