#pragma once
#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// The screen shake of the battle: a node shaken by random offsets that decay
// along a designer curve, in every battle state (only no fixed step runs
// while the game is paused). The map's camera-shake node takes the same offset.
class BattleShakeController : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleShakeController>& t);
  // Designer fields.
  engine::Ref<engine::SceneObject> shake_target;
  engine::Curve shake_decay;  // on 0..1 over the shake's length

  // Ignored while a shake at least as strong runs; otherwise (re)starts.
  // magnitude in world units, duration in fixed steps.
  void Shake(float magnitude, int duration, bool horizontal, bool vertical);
  // The target's local position and the map's shake node become (x, y, 0).
  void updatePosition(float x, float y);

  void FixedUpdate() override;

  bool IsShake() const { return is_shake_; }
  float Magnitude() const { return magnitude_; }
  int ShakeCnt() const { return shake_cnt_; }
  int Duration() const { return duration_; }
  bool Horizontal() const { return horizontal_; }
  bool Vertical() const { return vertical_; }

 private:
  bool is_shake_ = false;
  float magnitude_ = 0;
  int duration_ = 0;
  int shake_cnt_ = 0;
  bool horizontal_ = false;
  bool vertical_ = false;
};

}  // namespace game
