#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/draw/Camera.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// The persistent touch effects: on the frame the primary touch goes down
// each tap system moves to the touch point and emits one particle; while it
// is held (the press frame included) each hold system moves there and emits
// one particle, so the hold effect follows the finger. The systems step on
// real time (switched on when the effect wakes), so the effects keep moving
// while the game is paused. The touch point is the screen position turned
// into a world point by camera (the first camera that is on when none is
// set, the one the frame is drawn through) and pushed 10 units along the
// view's depth; without a camera the screen's centre is the origin at one
// world unit per pixel.
class TapEffect : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<TapEffect>& t);
  std::vector<engine::Ref<engine::ParticleSystem>> tap_effects;
  std::vector<engine::Ref<engine::ParticleSystem>> hold_effects;
  engine::Ref<engine::Camera> camera;

  void Awake() override;
  void Update() override;

  // The world point of a screen position (pixels, origin lower left).
  engine::Vec3 ScreenToWorld(engine::Vec2 screen);
  // How many taps have placed the tap effects, and the frames the hold
  // effects followed a held touch.
  int TapCount() const { return tap_count_; }
  int HoldFrames() const { return hold_frames_; }

 private:
  const engine::Camera* ViewCamera();
  static void EmitAt(const std::vector<engine::Ref<engine::ParticleSystem>>& systems, engine::Vec3 point);

  int tap_count_ = 0;
  int hold_frames_ = 0;
  std::vector<engine::Camera*> cameras_;  // kept for the per-frame look-up
};

}  // namespace game
