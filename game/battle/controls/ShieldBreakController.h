#pragma once
#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"

namespace engine {
class ImageEffect;
}

namespace game {

// The shield-break screen effect in two halves, run in turn by the battle
// scene: ActiveAndStop shows the broken glass (StartBroken) and the colour
// inversion (1) and holds them for stop_second of scaled time; FadeOut
// takes both to 0 along fade_curve over fade_second of wall-clock time. A
// second break while a fade runs finds the effect active: its first half
// ends at once and its fade runs beside the first.
class ShieldBreakController : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ShieldBreakController>& t);
  // ---- Designer fields ----
  engine::Ref<engine::ImageEffect> broken;  // the broken-glass effect
  engine::Ref<engine::ImageEffect> invert;  // the colour-inversion effect
  float start_broken = 0.5f;                // broken-glass amount at the hit, 0..1
  float stop_second = 0.25f;                // seconds of scaled time the effect holds the battle
  float fade_second = 0.75f;                // seconds of wall-clock time of the fade; 0 ends it at once
  engine::Curve fade_curve;                 // fade progress 0..1 over the fade's time 0..1 (clamped)

  engine::Routine ActiveAndStop();
  engine::Routine FadeOut();

  bool IsActive() const { return is_active_; }
  float BrokenAmount() const { return broken_amount_; }
  float InvertAmount() const { return invert_amount_; }

 private:
  void SetAmounts(float broken, float invert);

  bool is_active_ = false;
  float broken_amount_ = 0;
  float invert_amount_ = 0;
};

// A gauge drawn as an image with a fill amount of 0 to 1.
class BattleGauge : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleGauge>& t);
  float fill_amount = 1.0f;
};

}  // namespace game
