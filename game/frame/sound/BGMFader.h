#pragma once
#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/frame/sound/StaticBGM.h"

namespace game {

// Shapes the music level along a designer curve once, when its object starts:
// the level is fade_curve at the elapsed share of bgm_fade_duration seconds of
// game time (a paused game holds it), ending at the curve's value at 1. It
// drives the sound manager's BGM channel volume (under the music master), or
// the scene's StaticBGM, where the level is a share of the level that music
// starts at (the saved music setting through the sound-volume curve).
class BGMFader : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BGMFader>& t);
  float bgm_fade_duration = 1;  // seconds of game time
  engine::Curve fade_curve;     // level over 0..1
  bool is_static_bgm = false;   // false: channel BGM; true: the scene's StaticBGM

  void Start() override;

 private:
  engine::Routine Fade();
  void SetLevel(float level);
  bool to_static_ = false;
  engine::Ref<StaticBGM> static_bgm_;
};

}  // namespace game
