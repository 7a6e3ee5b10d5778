/*
 * Runs the snow screen effect of a map. SnowActive starts from amount 0 and leaves the rise to the
 * FadeIn routine, which sets a new amount each frame until the time is up; SnowDisActive only
 * switches the effect off.
 */
#include "game/battle/map/BattleMapCustomController00011205.h"

#include "engine/core/World.h"
#include "engine/draw/ImageEffect.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void BattleMapCustomController00011205::Start() {
  if (engine::ImageEffect* e = snow.Get()) e->SetOn(false);
}

void BattleMapCustomController00011205::SnowActive() {
  engine::ImageEffect* e = snow.Get();
  if (e == nullptr) return;
  // The amount is cleared before the effect goes on, so the snow does not flash at its previous
  // strength.
  e->SetAmount(0);
  e->SetOn(true);
  StartRoutine(FadeIn());
}

void BattleMapCustomController00011205::SnowDisActive() {
  if (engine::ImageEffect* e = snow.Get()) e->SetOn(false);
}

engine::Routine BattleMapCustomController00011205::FadeIn() {
  double total = 0;
  while (true) {
    // Game time: a paused frame adds nothing.
    total += world().time().delta;
    // The effect is looked up again each frame, since it may disappear while the routine waits.
    engine::ImageEffect* e = snow.Get();
    if (e == nullptr) co_return;
    // This test also guards the division below, which is reached only with fade_time above 0. With
    // fade_time 1 and fade_max 0.25, half a second gives the curve's value at 0.5 times 0.25.
    if (total >= fade_time) {
      e->SetAmount(fade_max);
      co_return;
    }
    e->SetAmount(fade_curve.Evaluate(static_cast<float>(total / fade_time)) * fade_max);
    co_await engine::NextFrame();
  }
}

void BattleMapCustomController00011205::Describe(engine::TypeBuilder<BattleMapCustomController00011205>& t) {
  t.Base<BattleMapCustomController>()
      .Field("snow", &BattleMapCustomController00011205::snow)
      .Field("fade_max", &BattleMapCustomController00011205::fade_max)
      .Field("fade_time", &BattleMapCustomController00011205::fade_time)
      .Field("fade_curve", &BattleMapCustomController00011205::fade_curve)
      .Action("SnowActive", &BattleMapCustomController00011205::SnowActive)
      .Action("SnowDisActive", &BattleMapCustomController00011205::SnowDisActive);
}

}  // namespace game
