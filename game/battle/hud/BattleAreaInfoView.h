#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class Text;
class TweenAnimation;
}  // namespace engine

namespace game {

// The battle HUD's area name, wave counter and remaining seconds, with a
// caution in the last 30 seconds: a tick sound for every shown second from
// 30 down, and the pulse and colour animations of the time from 29 on. The
// shown texts go to the designer's text widgets and are kept here as well
// (read through the *Text getters); an absent widget is skipped.
class BattleAreaInfoView : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleAreaInfoView>& t);
  static constexpr int TimeupCaution = 30;
  static constexpr int kSoundCaution = 1101;

  // ---- Designer fields ----
  engine::Ref<engine::Text> area_name;
  engine::Ref<engine::Text> wave_now;
  engine::Ref<engine::Text> wave_max;
  engine::Ref<engine::Text> time;
  engine::Ref<engine::TweenAnimation> tween_scale;  // the time's pulse
  engine::Ref<engine::TweenAnimation> tween_color;  // the time's colour change

  // Area name; the wave maximum as "{0:00}"; the current wave "00".
  void Init(const std::string& area_name, int wave_count);
  void UpdateWave(int now);
  // Shows the seconds and pauses both time animations.
  void InitTime(int seconds);
  // Shows the seconds; at 30 or less the caution tick; crossing from 30 or
  // more to below 30 restarts both time animations.
  void UpdateTime(int seconds);

  int WaveNowCount() const { return wave_now_count_; }
  int TimePrev() const { return time_prev_; }
  const std::string& AreaNameText() const { return area_name_; }
  const std::string& WaveNowText() const { return wave_now_; }
  const std::string& WaveMaxText() const { return wave_max_; }
  const std::string& TimeText() const { return time_; }
  // Whether the time's pulse and colour animations are playing, and how often
  // they were restarted from their beginning.
  bool TimeAnimationsPlaying() const { return time_animations_playing_; }
  int TimeAnimationRestarts() const { return time_animation_restarts_; }

  // "{0:00}": at least two digits, a sign before the zeros.
  static std::string TwoDigits(int value);

 private:
  void SetTimeAnimations(bool play);

  std::string area_name_;
  std::string wave_now_;
  std::string wave_max_;
  int wave_now_count_ = 0;
  std::string time_;
  int time_prev_ = 9999;
  bool time_animations_playing_ = false;
  int time_animation_restarts_ = 0;
};

}  // namespace game
