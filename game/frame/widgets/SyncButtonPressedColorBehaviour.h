#pragma once
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Graphic;
}

namespace game {

// Added beside a button: while the button is pressed, its child graphics
// (active ones, not the object's own) darken together to their colour times
// the button's pressed colour in 0.2 seconds, and return to the colours they
// had when first seen in 0.1 seconds. Each button stops only its own colour
// animations.
class SyncButtonPressedColorBehaviour : public engine::Component, public engine::PointerHandler {
 public:
  static constexpr std::string_view kPressededColorSequenceId = "PressededColorSequence";

  // Collects the synced graphics and records their colours, once.
  void Initialize();
  bool IsPressed() const { return is_pressed_; }
  const std::vector<engine::Ref<engine::Graphic>>& SyncGraphics() const { return sync_graphics_; }

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnPointerEnter(const engine::PointerEventData& e) override;
  void OnPointerExit(const engine::PointerEventData& e) override;

 private:
  void Darken();
  void Restore();
  engine::Color PressedColor() const;
  std::vector<engine::Ref<engine::Graphic>> sync_graphics_;
  std::vector<std::pair<engine::Ref<engine::Graphic>, engine::Color>> default_colors_;  // as first seen
  bool is_pressed_ = false;
  bool is_initialized_ = false;
};

}  // namespace game
