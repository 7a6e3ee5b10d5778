#include "game/frame/sound/ActiveSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void ActiveSound::Awake() {
  if (sound.empty()) return;
  auto clip = world().State<engine::AudioClips>().Load(sound);
  if (!clip) {
    world().log().Error("ActiveSound on '" + object().Path() + "': clip '" + sound + "' not found");
    return;
  }
  auto* source = object().AddComponent<engine::AudioSource>();
  source->play_on_awake = false;
  source->SetClip(std::move(clip));
  source_.Reset(source);
}

void ActiveSound::OnEnable() {
  if (auto* s = source_.Get()) s->Play();
}

void ActiveSound::Describe(engine::TypeBuilder<ActiveSound>& t) { t.Field("sound", &ActiveSound::sound); }

}  // namespace game
