#pragma once
#include <functional>
#include <tuple>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {

// One sound of an audio timeline: at its time the timeline hands it to its
// cue player. {"time": 0.5, "sound_id": 1008, "channel": 2}.
struct AudioCue {
  double time = 0;   // seconds on the timeline's own clock
  int sound_id = 0;  // the game's sound id
  int channel = 0;   // the game's channel number
  bool loop = false;

  static auto Fields() {
    return std::make_tuple(Field("time", &AudioCue::time), Field("sound_id", &AudioCue::sound_id),
                           Field("channel", &AudioCue::channel), Field("loop", &AudioCue::loop));
  }
};

// A timeline of sounds that runs on its own clock: once played it advances
// every frame (Update) by the frame's scaled time times its playback speed,
// hands each cue whose time it has reached to the cue player, in listed
// order, and stops playing when its time reaches its duration. Speed 0 holds
// it where it is (it still counts as playing); a time scale of 0 holds it too.
// The engine plays no sound itself: the owner sets the cue player (the
// game's sound manager). Without one the cues are passed over.
class AudioTimeline : public Component {
 public:
  static void Describe(TypeBuilder<AudioTimeline>& t);
  using CuePlayer = std::function<void(const AudioCue&)>;
  // Designer fields.
  std::vector<AudioCue> cues;
  double duration = 0;  // seconds

  void SetCuePlayer(CuePlayer player) { cue_player_ = std::move(player); }
  // From time 0; the cues at time 0 are handed over at once.
  void Play();
  void Stop() { is_playing_ = false; }
  bool IsPlaying() const { return is_playing_; }
  void SetSpeed(double speed) { speed_ = speed; }
  double Speed() const { return speed_; }
  double Time() const { return time_; }
  int CuesPlayed() const { return next_cue_; }

  void Update() override;

 private:
  void Advance(double seconds);

  CuePlayer cue_player_;
  bool is_playing_ = false;
  double speed_ = 1;
  double time_ = 0;
  int next_cue_ = 0;
};

}  // namespace engine
