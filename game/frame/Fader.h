#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// The screen shutter that hides every scene change: its bands close (scale
// y grows to 1) or open in 15 fixed steps. Persistent; the shutter state is
// the World's, so a shutter closed by one scene stays closed for the next.
class Fader : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Fader>& t);
  enum class MODE : int { STANDBY = 0, FADEOUT = 1, FADEOUT_COMPLETE = 2, FADEIN = 3, FADEIN_COMPLETE = 4 };
  static constexpr int FADECOMP_FRAME = 15;

  struct State {
    MODE mode = MODE::STANDBY;
    int cnt = 0;
    float scale = 0;
    bool isOK = false;
    engine::Ref<Fader> instance;
  };

  // Start closing / opening, when the shutter has woken and no fade runs.
  static void FadeOut(engine::World& world);
  static void FadeIn(engine::World& world);
  // True in STANDBY and either complete mode, false while a fade runs.
  static bool isEnd(engine::World& world);
  static bool isFadeOutEnd(engine::World& world);
  static MODE Mode(engine::World& world);

  void Awake() override;
  void FixedUpdate() override;

  // The shutter band objects (designer).
  std::vector<engine::Ref<engine::SceneObject>> images;

 private:
  static void Begin(engine::World& world, MODE mode, float first_scale);
  void SetBands(float x, float y);
};

}  // namespace game
