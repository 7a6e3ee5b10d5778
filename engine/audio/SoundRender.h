#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class World;

// Turns what the World's audio sources sound into samples for a sound
// output, reading their state only (headless runs never make one, and
// nothing here changes a source). Each voice that sounds (not paused)
// contributes the span of its clip it moved through in the frame (the
// frame's real time, or its scaled time for a source on scaled time), ending
// at its present position, at the source's volume times the voice's scale;
// a looping main voice wraps. A voice that did not move (started this frame,
// or on scaled time under time scale 0) adds nothing. Called once a frame
// after the sources advanced, the spans join up.
//
// A wave clip plays its samples (PCM of 8 or 16 bits, mono or stereo, read
// once from "<clip>.wav" in the resources and kept while the renderer
// lives). A clip description has no samples: it plays a quiet tone pattern
// made from its name, as long as the description says (a phrase of notes for
// a clip over kPhraseSeconds, a falling blip for a shorter one), so music
// and effects are heard in their places.
class SoundRender {
 public:
  static constexpr double kPhraseSeconds = 2.0;
  static constexpr float kToneLevel = 0.18f;

  SoundRender(World& world, int rate);

  // Adds frames stereo sample frames (interleaved left, right) to out.
  void Mix(float* out, int frames);
  int rate() const { return rate_; }

 private:
  struct Samples {
    std::vector<float> data;  // interleaved by channels
    int channels = 0;
    int rate = 0;
    std::int64_t frames = 0;
  };
  // Null for a clip without samples of its own.
  const Samples* SamplesOf(const AudioClip& clip);
  void AddVoice(const AudioClip& clip, double end_position, double span, bool looping, float volume,
                float* out, int frames);

  World& world_;
  int rate_;
  std::unordered_map<std::string, std::unique_ptr<Samples>>
      samples_;  // null: none (description or unreadable)
};

}  // namespace engine
