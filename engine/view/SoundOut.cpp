/*
 * Plays the World's sound through an SDL audio queue. The constructor opens the device and adds
 * Pump to the Draw stage; from then on each frame mixes its own length of stereo samples and
 * queues them. When the audio system or the device fails, that is logged, no work is added and the
 * program runs on without sound.
 */
#include "engine/view/SoundOut.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr double kMaxFrameSeconds = 0.1;  // a longer hitch mixes only this much
}

SoundOut::SoundOut(World& world, double max_queue_seconds)
    : world_(world), render_(world, kRate), max_queue_seconds_(max_queue_seconds) {
  buffer_.reserve(static_cast<std::size_t>(kRate * kMaxFrameSeconds * 2) + 16);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    world_.log().Warning(std::string("sound: no audio (") + SDL_GetError() + "); running silent");
    return;
  }
  // Noted before the device is opened, so the destructor ends the subsystem even when that fails.
  audio_started_ = true;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    world_.log().Warning(std::string("sound: the sound device cannot be opened (") + SDL_GetError() +
                         "); running silent");
    return;
  }
  if (const char* d = SDL_GetCurrentAudioDriver()) driver_ = d;
  SDL_PauseAudioDevice(device_, 0);
  // After the sources' own advance (Late stage), so the spans end where they are.
  world_.State<AudioMixer>();
  work_id_ = world_.AddFrameWork(FrameStage::Draw, [this] { Pump(); });
}

SoundOut::~SoundOut() {
  // Taken out first, so Pump cannot run on a closed device.
  if (work_id_ >= 0) world_.RemoveFrameWork(work_id_);
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // the last one out ends SDL's own services too
}

double SoundOut::Rms() const {
  return frames_queued_ > 0 ? std::sqrt(sum_squares_ / static_cast<double>(frames_queued_ * 2)) : 0.0;
}

void SoundOut::Pump() {
  const double seconds = std::min(world_.time().unscaled_delta, kMaxFrameSeconds);
  // The fraction is carried over, so rounding does not make the sound fall behind: 735.6 frames
  // owed mixes 735 and keeps 0.6.
  owed_frames_ += seconds * kRate;
  const int frames = static_cast<int>(owed_frames_);
  owed_frames_ -= frames;
  if (frames <= 0) return;
  buffer_.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
  render_.Mix(buffer_.data(), frames);
  const double queued = static_cast<double>(SDL_GetQueuedAudioSize(device_)) / (sizeof(float) * 2 * kRate);
  // Too much waiting would make sounds come late, so this block is dropped after mixing; render_
  // has still been run over its span.
  if (queued > max_queue_seconds_) return;
  if (SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float))) != 0)
    return;
  frames_queued_ += frames;
  for (const float s : buffer_) {
    peak_ = std::max(peak_, std::fabs(s));
    sum_squares_ += static_cast<double>(s) * s;
  }
}

}  // namespace engine
