#include "game/frame/sound/StaticBGM.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/data/ParamCurve.h"

namespace game {

float StaticBGM::SavedMusicVolume(engine::World& world) {
  return world.State<GlobalData>().SaveData.configData.volumeBGM;
}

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
  const float setting = SavedMusicVolume(world());
  ParamCurve* curves = ParamCurve::Instance(world());
  source->SetVolume(curves ? curves->curve_sound_volume.Evaluate(setting) : setting);
  source->loop = true;
  source_.Reset(source);
  source->Play();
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
