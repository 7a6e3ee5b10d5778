#pragma once
#include "engine/core/Component.h"
#include "engine/reflect/TypeFwd.h"
#include "game/frame/sound/Snd.h"

namespace game {

// Plays a sound id through the sound manager every time its object is
// enabled, after a delay of game time; by default only while a battle is
// being fought (the World's BattleState is CONTROLABLE), checked at the
// enabling and not waited for: a sound let through still plays after its
// delay when the battle has left CONTROLABLE in the meantime.
class ActiveSoundGame : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ActiveSoundGame>& t);
  int sound_id = 0;                // MstSound id; 0 or less plays nothing
  Snd::CH channel = Snd::CH::BGM;  // the channel to play on
  float delay = 0;                 // seconds of game time; 0 or less plays at once
  bool is_battle_only = true;

  void OnEnable() override;

 private:
  engine::Routine PlayDelayed();
};

}  // namespace game
