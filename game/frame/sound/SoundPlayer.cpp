#include "game/frame/sound/SoundPlayer.h"

#include "engine/audio/AudioSource.h"

namespace game {

void SoundPlayer::Init(engine::AudioSource* source) { source_.Reset(source); }

void SoundPlayer::ApplyLevel() {
  if (auto* s = source_.Get()) s->SetVolume(volume_ * mst_vol_);
}

void SoundPlayer::Play(engine::AudioClipRef clip, float volume, float mst_vol, bool loop) {
  state_ = STATE::NORMAL;
  volume_ = volume;
  mst_vol_ = mst_vol;
  auto* s = source_.Get();
  if (s == nullptr) return;
  s->Stop();
  s->SetClip(std::move(clip));
  s->loop = loop;
  ApplyLevel();
  s->Play();
}

void SoundPlayer::PlayOneShot(engine::AudioClipRef clip, float volume, float mst_vol) {
  volume_ = volume;
  mst_vol_ = mst_vol;
  if (auto* s = source_.Get()) s->PlayOneShot(std::move(clip), volume * mst_vol);
}

void SoundPlayer::Stop() {
  if (auto* s = source_.Get()) s->Stop();
}

void SoundPlayer::Pause() {
  if (auto* s = source_.Get()) s->Pause();
}

void SoundPlayer::SetVolume(float vol) {
  volume_ = vol;
  ApplyLevel();
}

void SoundPlayer::SetMasterVolume(float mst_vol) {
  mst_vol_ = mst_vol;
  ApplyLevel();
}

void SoundPlayer::Fade(float add, bool is_stop, float dest) {
  fade_add_ = add;
  fade_is_stop_ = is_stop;
  fade_dest_ = dest;
  state_ = STATE::FADE;
}

void SoundPlayer::Update() {
  if (state_ != STATE::FADE) return;
  volume_ += fade_add_;
  if (fade_add_ >= 0) {
    if (volume_ >= fade_dest_) {
      volume_ = fade_dest_;
      state_ = STATE::NORMAL;
    }
  } else if (volume_ <= fade_dest_) {
    volume_ = fade_dest_;
    state_ = STATE::NORMAL;
    if (fade_is_stop_) Stop();
  }
  ApplyLevel();
}

}  // namespace game
