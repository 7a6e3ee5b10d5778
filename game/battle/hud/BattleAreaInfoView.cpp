#include "game/battle/hud/BattleAreaInfoView.h"

#include <cstdlib>

#include "game/battle/fighters/BattleObject.h"

namespace game {

std::string BattleAreaInfoView::TwoDigits(int value) {
  const long long v = value;
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return v < 0 ? "-" + digits : digits;
}

void BattleAreaInfoView::Init(const std::string& area_name, int wave_count) {
  area_name_ = area_name;
  wave_max_ = TwoDigits(wave_count);
  wave_now_ = "00";
}

void BattleAreaInfoView::UpdateWave(int now) {
  wave_now_ = TwoDigits(now);
  wave_now_count_ = now;
}

void BattleAreaInfoView::InitTime(int seconds) {
  time_ = std::to_string(seconds);
  time_prev_ = seconds;
  time_animations_playing_ = false;
}

void BattleAreaInfoView::UpdateTime(int seconds) {
  time_ = std::to_string(seconds);
  if (seconds <= TimeupCaution) {
    BattleObject::PlayBattleSE(world(), kSoundCaution);
    if (time_prev_ >= TimeupCaution && seconds < TimeupCaution) {
      time_animations_playing_ = true;
      ++time_animation_restarts_;
    }
  }
  time_prev_ = seconds;
}

}  // namespace game
