#include "game/frame/sound/StaticBGM.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/data/ParamCurve.h"

namespace game {

namespace {
// The last StaticBGM that woke.
struct LastStaticBGM {
  engine::Ref<StaticBGM> music;
};
}  // namespace

StaticBGM* StaticBGM::Instance(engine::World& world) { return world.State<LastStaticBGM>().music.Get(); }

float StaticBGM::SavedMusicVolume(engine::World& world) {
  return world.State<GlobalData>().SaveData.configData.volumeBGM;
}

float StaticBGM::StartLevel() {
  if (start_level_) return *start_level_;
  const float setting = SavedMusicVolume(world());
  ParamCurve* curves = ParamCurve::Instance(world());
  return curves ? curves->curve_sound_volume.Evaluate(setting) : setting;
}

void StaticBGM::Awake() { world().State<LastStaticBGM>().music.Reset(this); }

void StaticBGM::OnDestroy() { Stop(); }

void StaticBGM::Start() {
  if (sound.empty()) return;
  auto clip = world().State<engine::AudioClips>().Load(sound);
  if (!clip) {
    world().log().Error("StaticBGM on '" + object().Path() + "': clip '" + sound + "' not found");
    return;
  }
  auto* source = object().AddComponent<engine::AudioSource>();
  source->SetClip(std::move(clip));
  start_level_ = StartLevel();
  source->SetVolume(*start_level_);
  source->loop = true;
  source_.Reset(source);
  source->Play();
  started_at_ = world().time().unscaled_time;
  world().log().Info("StaticBGM: music '" + sound + "' on '" + object().Path() + "', looping");
}

bool StaticBGM::IsPlaying() const {
  const engine::AudioSource* s = source_.Get();
  return s != nullptr && s->MainVoiceActive() && s->loop;
}

std::string StaticBGM::Report() const {
  const engine::AudioSource* s = source_.Get();
  if (s == nullptr) return "StaticBGM on '" + object().Path() + "': no music";
  char line[160];
  const double length = s->Clip() ? s->Clip()->length : 0.0;
  std::snprintf(line, sizeof line, "%s at %.1f s of %.1f s, %.1f s since it began",
                IsPlaying() ? "playing" : "stopped", s->Time(), length,
                world().time().unscaled_time - started_at_);
  return "StaticBGM: music '" + sound + "' on '" + object().Path() + "' " + line;
}

void StaticBGM::Stop() {
  if (auto* s = source_.Get()) s->Stop();
}

void StaticBGM::SetSoundVolume(float volume) {
  if (auto* s = source_.Get()) s->SetVolume(volume);
}

void StaticBGM::FadeSound(float duration, float volume) { StartRoutine(FadeRoutine(duration, volume)); }

engine::Routine StaticBGM::FadeRoutine(float duration, float volume) {
  engine::WallClock& clock = world().clock();
  const std::int64_t start = clock.NowMillis();
  // A duration that is not a positive number ends the fade at once.
  const double millis =
      std::isfinite(duration) && duration > 0 ? std::round(static_cast<double>(duration) * 1000.0) : 0.0;
  const std::int64_t end = start + static_cast<std::int64_t>(std::min(millis, 1e15));
  const float from = source_ ? source_->Volume() : 0.0f;
  while (true) {
    const std::int64_t now = clock.NowMillis();
    if (now >= end) {
      SetSoundVolume(volume);
      co_return;
    }
    // A clock set back before the start holds the starting level.
    const double t = now <= start ? 0.0 : static_cast<double>(now - start) / static_cast<double>(end - start);
    SetSoundVolume(from + (volume - from) * static_cast<float>(t));
    co_await engine::NextFrame();
  }
}

void StaticBGM::Describe(engine::TypeBuilder<StaticBGM>& t) { t.Field("sound", &StaticBGM::sound); }

}  // namespace game
