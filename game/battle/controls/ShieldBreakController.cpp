#include "game/battle/controls/ShieldBreakController.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void ShieldBreakController::ActiveAndStop() {
  StopAllRoutines();
  playing_ = true;
  amount_ = 1;
  StartRoutine(CoBreak());
}

void ShieldBreakController::FadeOut() {
  StopAllRoutines();
  playing_ = true;
  StartRoutine(CoFadeOut());
}

engine::Routine ShieldBreakController::CoBreak() {
  co_await engine::RealSeconds(break_seconds);
  playing_ = false;
}

engine::Routine ShieldBreakController::CoFadeOut() {
  const double start = world().time().unscaled_time;
  while (world().time().unscaled_time - start < fade_out_seconds) {
    const double t = fade_out_seconds > 0 ? (world().time().unscaled_time - start) / fade_out_seconds : 1.0;
    amount_ = static_cast<float>(std::clamp(1.0 - t, 0.0, 1.0));
    co_await engine::NextFrame();
  }
  amount_ = 0;
  playing_ = false;
}

void ShieldBreakController::Describe(engine::TypeBuilder<ShieldBreakController>& t) {
  t.Field("break_seconds", &ShieldBreakController::break_seconds)
      .Field("fade_out_seconds", &ShieldBreakController::fade_out_seconds);
}

void BattleGauge::Describe(engine::TypeBuilder<BattleGauge>& t) {
  t.Field("fill_amount", &BattleGauge::fill_amount);
}

}  // namespace game
