#pragma once
#include "engine/core/Component.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"

namespace game {

// The shield-break screen effect in two halves: the breaking glass that holds
// the battle (ActiveAndStop) and its fade (FadeOut), each lasting its
// designer length of wall-clock time. IsPlaying tells whether a half runs.
class ShieldBreakController : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ShieldBreakController>& t);
  // Designer fields, real seconds.
  float break_seconds = 1.0f;
  float fade_out_seconds = 0.5f;

  void ActiveAndStop();
  void FadeOut();
  bool IsPlaying() const { return playing_; }
  // The image effect's amount: 1 while broken, falling to 0 over the fade.
  float Amount() const { return amount_; }

 private:
  engine::Routine CoBreak();
  engine::Routine CoFadeOut();

  bool playing_ = false;
  float amount_ = 0;
};

// A gauge drawn as an image with a fill amount of 0 to 1.
class BattleGauge : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleGauge>& t);
  float fill_amount = 1.0f;
};

}  // namespace game
