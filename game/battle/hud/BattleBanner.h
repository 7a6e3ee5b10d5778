#pragma once
#include "engine/core/Component.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// A banner of the battle screen that shows for a designer time and hides
// itself: each time it is shown its picture (the sprite renderer on its
// object) fades in over fade_seconds, stays, and fades out over the last
// fade_seconds of show_seconds, all in game time (a pause holds it). The
// boss warning relies on it: a new warning plays only once the banner has
// hidden.
class BattleBanner : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleBanner>& t);

  // Designer fields.
  float show_seconds = 3;      // from shown to hidden
  float fade_seconds = 0.25f;  // fade in at the start and out at the end

  void OnEnable() override;
  void Update() override;

  float ShownSeconds() const { return shown_seconds_; }

 private:
  void SetAlpha(float alpha);
  float shown_seconds_ = 0;
};

}  // namespace game
