#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace game {

// Keeps a panel inside the screen's safe area, once, when it wakes: the
// panel's minimum and maximum anchors are each clamped into the safe area's
// bounds (as fractions of the screen), x and y apart. A panel anchored to the
// whole screen shrinks to the safe area; anchors already inside stay.
class SafeAreaCorrector : public engine::Component {
 public:
  void Awake() override;
  void ApplySafeArea();

 private:
  engine::Ref<engine::RectTransform> target_;
};

}  // namespace game
