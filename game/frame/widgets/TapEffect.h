#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/draw/Camera.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// The persistent touch effects: on the frame the primary touch goes down the
// tap effect objects move to the touch point; while it is held (the press
// frame included) the hold effect objects follow it. The touch point is the
// screen position turned into a world point by camera and pushed 10 units
// along the view's depth; without a camera the screen's centre is the origin
// at one world unit per pixel.
class TapEffect : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<TapEffect>& t);
  std::vector<engine::Ref<engine::SceneObject>> tap_effects;
  std::vector<engine::Ref<engine::SceneObject>> hold_effects;
  engine::Ref<engine::Camera> camera;

  void Awake() override;
  void Update() override;

  // The world point of a screen position (pixels).
  engine::Vec3 ScreenToWorld(engine::Vec2 screen) const;
  // How many taps have placed the tap effects, and the frames the hold
  // effects followed a held touch.
  int TapCount() const { return tap_count_; }
  int HoldFrames() const { return hold_frames_; }

 private:
  int tap_count_ = 0;
  int hold_frames_ = 0;
};

}  // namespace game
