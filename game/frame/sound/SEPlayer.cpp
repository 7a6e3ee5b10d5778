#include "game/frame/sound/SEPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void SEPlayer::Awake() {
  if (sound.empty()) return;
  auto clip = world().State<engine::AudioClips>().Load(sound);
  if (!clip) {
    world().log().Error("SEPlayer on '" + object().Path() + "': clip '" + sound + "' not found");
    return;
  }
  auto* source = object().AddComponent<engine::AudioSource>();
  source->play_on_awake = false;
  source->SetVolume(1);
  source->SetClip(std::move(clip));
  source_.Reset(source);
}

void SEPlayer::OnEnable() {
  StopRoutine(co_play_se_);
  co_play_se_ = StartRoutine(PlayDelayed());
}

engine::Routine SEPlayer::PlayDelayed() {
  co_await engine::Seconds(delay);
  if (auto* s = source_.Get()) s->Play();
}

void SEPlayer::Stop() {
  if (auto* s = source_.Get()) s->Stop();
}

void SEPlayer::Describe(engine::TypeBuilder<SEPlayer>& t) {
  t.Field("sound", &SEPlayer::sound).Field("delay", &SEPlayer::delay);
}

}  // namespace game
