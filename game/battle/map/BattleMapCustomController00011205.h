#pragma once
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "game/battle/map/BattleMapCustomController.h"

namespace engine {
class ImageEffect;
}

namespace game {

// A map with a full-screen snow effect that its bosses switch on and off:
// on, it fades in over fade_time seconds of game time along fade_curve up
// to fade_max (the fade stands still while the game is paused).
class BattleMapCustomController00011205 : public BattleMapCustomController {
 public:
  static void Describe(engine::TypeBuilder<BattleMapCustomController00011205>& t);

  // ---- Designer fields ----
  engine::Ref<engine::ImageEffect> snow;
  float fade_max = 0.25f;
  float fade_time = 1;  // seconds of game time; 0 or less: at fade_max at once
  engine::Curve fade_curve;

  // The snow is off when the map starts.
  void Start() override;
  // Fade 0, the effect on, then the fade-in, once per rendered frame.
  void SnowActive();
  // The effect off at once (a running fade-in goes on setting the amount
  // until its time is up).
  void SnowDisActive();

 private:
  engine::Routine FadeIn();
};

}  // namespace game
