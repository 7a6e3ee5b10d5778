#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

float Clamp01(float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); }

// Moves a voice on by dt; false once a non-looping voice has reached its end.
bool Step(AudioSource::Voice& v, double dt, bool looping) {
  v.position += dt;
  const double length = v.clip ? v.clip->length : 0.0;
  if (v.position < length) return true;
  if (!looping) return false;
  v.position = length > 0 ? std::fmod(v.position, length) : 0.0;
  return true;
}

}  // namespace

void AudioSource::Awake() {
  world().State<AudioMixer>().Add(this);
  if (!clip.empty() && !clip_) {
    clip_ = world().State<AudioClips>().Load(clip);
    if (!clip_)
      world().log().Error("AudioSource on '" + object().Path() + "': clip '" + clip + "' not found");
  }
  if (play_on_awake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::SetClip(AudioClipRef c) {
  clip_ = std::move(c);
  clip = clip_ ? clip_->name : std::string();
}

float AudioSource::Volume() const { return Clamp01(volume); }

void AudioSource::SetVolume(float v) { volume = std::isnan(v) ? 0.0f : Clamp01(v); }

void AudioSource::Play() {
  if (!clip_ || !IsActiveAndEnabled()) return;
  main_ = Voice{clip_, 0.0, 1.0f, false, world().time().frame_count};
  main_active_ = true;
  ++play_count_;
}

void AudioSource::PlayOneShot(AudioClipRef c, float volume_scale) {
  if (!c || !IsActiveAndEnabled()) return;
  one_shots_.push_back(Voice{std::move(c), 0.0, volume_scale, false, world().time().frame_count});
  ++play_count_;
}

void AudioSource::Pause() {
  if (main_active_) main_.paused = true;
  for (auto& v : one_shots_) v.paused = true;
}

void AudioSource::UnPause() {
  if (main_active_) main_.paused = false;
  for (auto& v : one_shots_) v.paused = false;
}

void AudioSource::Stop() {
  main_active_ = false;
  main_ = Voice{};
  one_shots_.clear();
}

bool AudioSource::IsPlaying() const {
  if (main_active_ && !main_.paused) return true;
  return std::any_of(one_shots_.begin(), one_shots_.end(), [](const Voice& v) { return !v.paused; });
}

void AudioSource::Advance(double scaled_dt, double unscaled_dt, std::int64_t frame) {
  const double dt = scaled_time ? scaled_dt : unscaled_dt;
  if (main_active_ && !main_.paused && main_.start_frame != frame && !Step(main_, dt, loop)) {
    main_active_ = false;
    main_ = Voice{};
  }
  std::erase_if(one_shots_,
                [&](Voice& v) { return !v.paused && v.start_frame != frame && !Step(v, dt, false); });
}

AudioMixer::AudioMixer(World& world) : world_(world) {
  work_id_ = world_.AddFrameWork(FrameStage::Late, [this] { Advance(); });
}

AudioMixer::~AudioMixer() { world_.RemoveFrameWork(work_id_); }

void AudioMixer::Add(AudioSource* source) {
  for (const auto& s : sources_)
    if (s.Get() == source) return;
  sources_.emplace_back(source);
}

void AudioMixer::Remove(AudioSource* source) {
  std::erase_if(sources_, [source](const Ref<AudioSource>& s) { return !s || s.Get() == source; });
}

void AudioMixer::Advance() {
  const Time& t = world_.time();
  bool dead = false;
  for (const auto& s : sources_) {
    if (AudioSource* src = s.Get())
      src->Advance(t.delta, t.unscaled_delta, t.frame_count);
    else
      dead = true;
  }
  if (dead) std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
}

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("play_on_awake", &AudioSource::play_on_awake)
      .Field("scaled_time", &AudioSource::scaled_time);
}

}  // namespace engine
