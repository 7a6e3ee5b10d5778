#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/DesignerEvent.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/TweenAnimation.h"

namespace game {

// The information panel opened from the settings: OK plays its animation
// backwards, waits half a second (scaled time) and destroys the panel;
// presses once closing are ignored.
class LicenseDialog : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<LicenseDialog>& t);
  engine::Ref<engine::TweenAnimation> tween;

  void OnButtonOK();
  bool IsClose() const { return is_close_; }

 private:
  engine::Routine Closing();
  bool is_close_ = false;
};

}  // namespace game
