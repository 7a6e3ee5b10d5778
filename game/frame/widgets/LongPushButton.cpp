#include "game/frame/widgets/LongPushButton.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

float LongPushButton::Interval() const {
  const float held = std::max(0.0f, total_pressing_seconds_ - long_press_start_seconds);
  // Past the whole holding time when there is none, rather than 0 / 0.
  const float t = long_press_max_time > 0 ? held / long_press_max_time : 1.0f;
  return long_press_interval_max +
         response_curve.Evaluate(t) * (long_press_interval_min - long_press_interval_max);
}

void LongPushButton::Update() {
  if (!is_pressing_) return;
  const float dt = static_cast<float>(world().time().delta);
  pressing_seconds_ += dt;
  total_pressing_seconds_ += dt;
  if (total_pressing_seconds_ < long_press_start_seconds) return;
  if (!is_hold_) {
    pressing_seconds_ = 0;
    is_hold_ = true;
  }
  const float interval = Interval();
  if (pressing_seconds_ >= interval) {
    pressing_seconds_ -= interval;
    on_long_press.Invoke(object());
  }
}

void LongPushButton::Reset() {
  total_pressing_seconds_ = pressing_seconds_ = 0;
  is_pressing_ = is_hold_ = false;
}

void LongPushButton::OnPointerDown(const engine::PointerEventData& e) {
  engine::Button::OnPointerDown(e);
  if (IsInteractable()) is_pressing_ = true;
}

void LongPushButton::OnPointerUp(const engine::PointerEventData& e) {
  engine::Button::OnPointerUp(e);
  Reset();
}

void LongPushButton::Describe(engine::TypeBuilder<LongPushButton>& t) {
  t.Base<engine::Button>()
      .Field("on_long_press", &LongPushButton::on_long_press)
      .Field("long_press_start_seconds", &LongPushButton::long_press_start_seconds)
      .Field("long_press_max_time", &LongPushButton::long_press_max_time)
      .Field("long_press_interval_min", &LongPushButton::long_press_interval_min)
      .Field("long_press_interval_max", &LongPushButton::long_press_interval_max)
      .Field("response_curve", &LongPushButton::response_curve);
}

}  // namespace game
