#pragma once
#include "engine/core/Curve.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Selectable.h"

namespace game {

// A button that repeats while held. After long_press_start_seconds of holding
// it fires on_long_press once per interval, at most once a frame; the interval
// moves between long_press_interval_min and long_press_interval_max as
// response_curve is read over long_press_max_time seconds of holding. Times are scaled frame time. Release
// resets it; leaving the button while pressed does not stop the repeats.
class LongPushButton : public engine::Button {
 public:
  static void Describe(engine::TypeBuilder<LongPushButton>& t);
  engine::DesignerEvent on_long_press;
  float long_press_start_seconds = 1;
  float long_press_max_time = 3;
  float long_press_interval_min = 0.7f;   // seconds, where the curve gives 1
  float long_press_interval_max = 0.05f;  // seconds, where the curve gives 0
  engine::Curve response_curve;           // on 0..1

  void Update() override;
  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;

  // The repeat interval for the current holding time.
  float Interval() const;
  float TotalPressingSeconds() const { return total_pressing_seconds_; }
  bool IsPressing() const { return is_pressing_; }
  bool IsHold() const { return is_hold_; }

 private:
  void Reset();
  float total_pressing_seconds_ = 0;
  float pressing_seconds_ = 0;
  bool is_pressing_ = false;
  bool is_hold_ = false;
};

}  // namespace game
