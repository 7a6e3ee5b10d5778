#include "engine/timeline/AudioTimeline.h"

#include <cmath>

#include "engine/codec/JsonRecord.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void AudioTimeline::Play() {
  is_playing_ = true;
  time_ = 0;
  next_cue_ = 0;
  Advance(0);
}

void AudioTimeline::Update() {
  if (!is_playing_) return;
  const double step = world().time().delta * speed_;
  if (step > 0 && std::isfinite(step)) Advance(step);
}

void AudioTimeline::Advance(double seconds) {
  time_ += seconds;
  // Cues are listed in time order by the designer; one out of order plays
  // when the cue before it does.
  while (next_cue_ < static_cast<int>(cues.size()) &&
         cues[static_cast<std::size_t>(next_cue_)].time <= time_) {
    const AudioCue& cue = cues[static_cast<std::size_t>(next_cue_)];
    ++next_cue_;
    if (cue_player_) cue_player_(cue);
  }
  if (time_ >= duration) is_playing_ = false;
}

void AudioTimeline::Describe(TypeBuilder<AudioTimeline>& t) {
  t.Field("cues", &AudioTimeline::cues).Field("duration", &AudioTimeline::duration);
}

}  // namespace engine
