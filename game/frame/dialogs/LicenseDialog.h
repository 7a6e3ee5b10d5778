#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/DesignerEvent.h"
#include "engine/ui/TweenAnimation.h"

namespace game {

// The information panel opened from the settings: OK plays its animation
// backwards, waits half a second (scaled time) and destroys the panel;
// presses once closing are ignored.
class LicenseDialog : public engine::Component, public engine::ActionTarget {
 public:
  engine::Ref<engine::TweenAnimation> tween;

  void OnButtonOK();
  bool IsClose() const { return is_close_; }
  bool InvokeAction(std::string_view method, std::string_view arg) override;

 private:
  engine::Routine Closing();
  bool is_close_ = false;
};

}  // namespace game
