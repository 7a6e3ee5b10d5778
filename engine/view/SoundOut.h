#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/SoundRender.h"

namespace engine {

class World;

// Plays the World's audio sources on the sound device through SDL's audio
// queue: in the Draw stage of every frame it mixes as many sample frames as
// the frame's real time lasted (SoundRender) and queues them. When more than
// max_queue_seconds wait in the queue (the device plays slower than the game
// runs) a frame's samples are dropped, so the sound never lags far behind.
// A device that cannot be opened is logged once and the game runs silent.
class SoundOut {
 public:
  static constexpr int kRate = 48000;

  explicit SoundOut(World& world, double max_queue_seconds = 0.2);
  ~SoundOut();
  SoundOut(const SoundOut&) = delete;
  SoundOut& operator=(const SoundOut&) = delete;

  bool ok() const { return device_ != 0; }
  // The SDL audio driver in use ("pulseaudio", "dummy", "disk", ...), empty when silent.
  const std::string& driver() const { return driver_; }
  // What was handed to the device so far: sample frames, and the largest
  // and the root-mean-square level of their samples.
  std::int64_t FramesQueued() const { return frames_queued_; }
  float Peak() const { return peak_; }
  double Rms() const;

 private:
  void Pump();

  World& world_;
  SoundRender render_;
  double max_queue_seconds_;
  std::uint32_t device_ = 0;
  std::string driver_;
  bool audio_started_ = false;
  int work_id_ = -1;
  double owed_frames_ = 0;
  std::vector<float> buffer_;
  std::int64_t frames_queued_ = 0;
  float peak_ = 0;
  double sum_squares_ = 0;
};

}  // namespace engine
