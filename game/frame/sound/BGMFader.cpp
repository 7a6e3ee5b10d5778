#include "game/frame/sound/BGMFader.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/frame/sound/Snd.h"
#include "game/frame/sound/StaticBGM.h"

namespace game {

void BGMFader::Start() {
  if (is_static_bgm) {
    StaticBGM* music = StaticBGM::Instance(world());
    if (music == nullptr) return;
    static_bgm_.Reset(music);
    to_static_ = true;
  }
  StartRoutine(Fade());
}

void BGMFader::SetLevel(float level) {
  if (!to_static_) {
    Snd::SetVolume(world(), Snd::CH::BGM, level);
  } else if (auto* music = static_bgm_.Get()) {
    // Relative to the level the music starts at, so the player's music
    // volume setting still holds through the fade.
    music->SetSoundVolume(level * music->StartLevel());
  }
}

engine::Routine BGMFader::Fade() {
  const double start = world().time().time;
  const double end = start + bgm_fade_duration;
  while (true) {
    const double now = world().time().time;
    if (now >= end) {
      SetLevel(fade_curve.Evaluate(1.0f));
      co_return;
    }
    SetLevel(fade_curve.Evaluate(static_cast<float>((now - start) / (end - start))));
    co_await engine::NextFrame();
  }
}

void BGMFader::Describe(engine::TypeBuilder<BGMFader>& t) {
  t.Field("bgm_fade_duration", &BGMFader::bgm_fade_duration)
      .Field("fade_curve", &BGMFader::fade_curve)
      .Field("is_static_bgm", &BGMFader::is_static_bgm);
}

}  // namespace game
