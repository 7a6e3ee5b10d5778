/*
 * Runs the shield-break effect as two coroutines that share is_active_ and the last amounts set.
 * ActiveAndStop raises the flag and the end of FadeOut lowers it, so a fade has to finish before
 * the effect can be shown afresh. Both go through SetAmounts, which records the amounts even when
 * an effect is absent.
 */
#include "game/battle/controls/ShieldBreakController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/draw/ImageEffect.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void ShieldBreakController::SetAmounts(float broken, float invert) {
  broken_amount_ = broken;
  invert_amount_ = invert;
  if (engine::ImageEffect* e = this->broken.Get()) e->SetAmount(broken);
  if (engine::ImageEffect* e = this->invert.Get()) e->SetAmount(invert);
}

engine::Routine ShieldBreakController::ActiveAndStop() {
  if (is_active_) co_return;
  SetAmounts(start_broken, 1.0f);
  is_active_ = true;
  co_await engine::Seconds(stop_second);
}

engine::Routine ShieldBreakController::FadeOut() {
  engine::WallClock& clock = world().clock();
  const std::int64_t start = clock.NowMillis();
  // 0.75 seconds become 750 ms; a negative time becomes 0, which skips the loop and leads straight
  // to the final zeros.
  const std::int64_t total =
      std::max<std::int64_t>(0, std::llround(static_cast<double>(fade_second) * 1000.0));
  const std::int64_t end = start + total;
  std::int64_t now = clock.NowMillis();
  while (total > 0 && now <= end) {
    const float t = static_cast<float>(now - start) / static_cast<float>(total);
    const float f = std::clamp(fade_curve.Evaluate(t), 0.0f, 1.0f);
    // With start_broken at 0.5, f = 0.5 leaves 0.25 of the glass and 0.5 of the inversion.
    SetAmounts(start_broken - f * start_broken, 1.0f - f);
    now = clock.NowMillis();
    co_await engine::NextFrame();
  }
  // The last frame drawn in the loop may fall short of the curve's end, so the zeros are set
  // outright.
  SetAmounts(0, 0);
  is_active_ = false;
}

void ShieldBreakController::Describe(engine::TypeBuilder<ShieldBreakController>& t) {
  t.Field("broken", &ShieldBreakController::broken)
      .Field("invert", &ShieldBreakController::invert)
      .Field("start_broken", &ShieldBreakController::start_broken)
      .Field("stop_second", &ShieldBreakController::stop_second)
      .Field("fade_second", &ShieldBreakController::fade_second)
      .Field("fade_curve", &ShieldBreakController::fade_curve);
}

void BattleGauge::Describe(engine::TypeBuilder<BattleGauge>& t) {
  t.Field("fill_amount", &BattleGauge::fill_amount);
}

}  // namespace game
