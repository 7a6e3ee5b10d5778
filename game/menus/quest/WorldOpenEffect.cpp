/*
 * Plays the unlocking of a world and then destroys its own object. SetData must be called once the
 * effect is created, since it fills the widgets and starts the routine that waits for the icon,
 * plays animation and sound, and ends the effect.
 */
#include "game/menus/quest/WorldOpenEffect.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/timeline/AudioTimeline.h"
#include "engine/ui/Graphic.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/frame/sound/Snd.h"

namespace game {

void WorldOpenEffect::SetData(const MstWorld& world_row) {
  if (engine::Text* t = world_name.Get()) t->text = world_row.name;
  if (ItemIcon* icon = key_icon.Get()) icon->SetIconWithoutFrame(world_row.keyId);
  StartRoutine(PlayAnimation());
}

bool WorldOpenEffect::IsReady() const {
  const ItemIcon* icon = key_icon.Get();
  return icon == nullptr || icon->IsReady();
}

engine::Routine WorldOpenEffect::PlayAnimation() {
  while (!IsReady()) co_await engine::NextFrame();
  if (engine::Animator* a = animation.Get()) a->Play(kAnimeState);
  if (engine::AudioTimeline* sound = sound_timeline.Get()) {
    // The cue player keeps the world, not this component, and is set before Play so that the first
    // cue already has it.
    engine::World* w = &world();
    sound->SetCuePlayer([w](const engine::AudioCue& cue) {
      Snd::Play(*w, cue.sound_id, static_cast<Snd::CH>(cue.channel), cue.loop);
    });
    sound->Play();
  }
  // The time counts from the loaded icon, not from SetData, so slow loading lengthens the effect's
  // life.
  co_await engine::Seconds(duration);
  world().Destroy(&object());
}

void WorldOpenEffect::Describe(engine::TypeBuilder<WorldOpenEffect>& t) {
  using C = WorldOpenEffect;
  t.Field("key_icon", &C::key_icon)
      .Field("animation", &C::animation)
      .Field("sound_timeline", &C::sound_timeline)
      .Field("world_name", &C::world_name)
      .Field("duration", &C::duration);
}

}  // namespace game
