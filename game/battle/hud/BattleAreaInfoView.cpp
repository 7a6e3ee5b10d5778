#include "game/battle/hud/BattleAreaInfoView.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TweenAnimation.h"
#include "game/battle/fighters/BattleObject.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::Text>& widget, const std::string& value) {
  if (engine::Text* t = widget.Get()) t->text = value;
}
}  // namespace

std::string BattleAreaInfoView::TwoDigits(int value) {
  const long long v = value;
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return v < 0 ? "-" + digits : digits;
}

void BattleAreaInfoView::Init(const std::string& name, int wave_count) {
  area_name_ = name;
  wave_max_ = TwoDigits(wave_count);
  wave_now_ = "00";
  Show(area_name, area_name_);
  Show(wave_max, wave_max_);
  Show(wave_now, wave_now_);
}

void BattleAreaInfoView::UpdateWave(int now) {
  wave_now_ = TwoDigits(now);
  wave_now_count_ = now;
  Show(wave_now, wave_now_);
}

void BattleAreaInfoView::InitTime(int seconds) {
  time_ = std::to_string(seconds);
  time_prev_ = seconds;
  Show(time, time_);
  SetTimeAnimations(false);
}

void BattleAreaInfoView::UpdateTime(int seconds) {
  time_ = std::to_string(seconds);
  Show(time, time_);
  if (seconds <= TimeupCaution) {
    BattleObject::PlayBattleSE(world(), kSoundCaution);
    if (time_prev_ >= TimeupCaution && seconds < TimeupCaution) {
      SetTimeAnimations(true);
      ++time_animation_restarts_;
    }
  }
  time_prev_ = seconds;
}

// Playing restarts both from their beginning; pausing holds them where they
// are (a tween not made yet is made paused).
void BattleAreaInfoView::SetTimeAnimations(bool play) {
  time_animations_playing_ = play;
  for (engine::TweenAnimation* a : {tween_scale.Get(), tween_color.Get()}) {
    if (a == nullptr) continue;
    if (play) {
      a->Restart();
    } else if (engine::Tween* t = a->tween()) {
      t->Pause();
    }
  }
}

void BattleAreaInfoView::Describe(engine::TypeBuilder<BattleAreaInfoView>& t) {
  t.Field("area_name", &BattleAreaInfoView::area_name)
      .Field("wave_now", &BattleAreaInfoView::wave_now)
      .Field("wave_max", &BattleAreaInfoView::wave_max)
      .Field("time", &BattleAreaInfoView::time)
      .Field("tween_scale", &BattleAreaInfoView::tween_scale)
      .Field("tween_color", &BattleAreaInfoView::tween_color);
}

}  // namespace game
