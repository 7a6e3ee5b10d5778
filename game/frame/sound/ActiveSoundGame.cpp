#include "game/frame/sound/ActiveSoundGame.h"

#include "engine/core/World.h"

namespace game {

bool ActiveSoundGame::IsBattleControlable(engine::World& world) {
  const auto& gate = world.State<BattleControlGate>();
  return gate.is_controlable && gate.is_controlable();
}

void ActiveSoundGame::OnEnable() {
  if (is_battle_only && !IsBattleControlable(world())) return;
  StartRoutine(PlayDelayed());
}

engine::Routine ActiveSoundGame::PlayDelayed() {
  if (delay > 0) co_await engine::Seconds(delay);
  if (sound_id > 0) Snd::Play(world(), sound_id, channel);
}

}  // namespace game
