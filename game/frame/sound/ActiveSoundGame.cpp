#include "game/frame/sound/ActiveSoundGame.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/BattleState.h"

namespace game {

void ActiveSoundGame::OnEnable() {
  if (is_battle_only && !world().State<BattleState>().IsControlable()) return;
  StartRoutine(PlayDelayed());
}

engine::Routine ActiveSoundGame::PlayDelayed() {
  if (delay > 0) co_await engine::Seconds(delay);
  if (sound_id > 0) Snd::Play(world(), sound_id, channel);
}

void ActiveSoundGame::Describe(engine::TypeBuilder<ActiveSoundGame>& t) {
  t.Field("sound_id", &ActiveSoundGame::sound_id)
      .Field("channel", &ActiveSoundGame::channel)
      .Field("delay", &ActiveSoundGame::delay)
      .Field("is_battle_only", &ActiveSoundGame::is_battle_only);
}

}  // namespace game
