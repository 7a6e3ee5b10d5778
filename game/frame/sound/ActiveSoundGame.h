#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "game/frame/sound/Snd.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// Whether a battle is being played (a battle scene exists and its state is
// CONTROLABLE). Set by the battle scene; unset means no battle.
struct BattleControlGate {
  std::function<bool()> is_controlable;
};

// Plays a sound id through the sound manager every time its object is
// enabled, after a delay of game time; by default only while a battle is
// being played (checked at the enabling, not waited for).
class ActiveSoundGame : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ActiveSoundGame>& t);
  int sound_id = 0;                // MstSound id; 0 or less plays nothing
  Snd::CH channel = Snd::CH::BGM;  // the channel to play on
  float delay = 0;                 // seconds of game time; 0 or less plays at once
  bool is_battle_only = true;

  static bool IsBattleControlable(engine::World& world);

  void OnEnable() override;

 private:
  engine::Routine PlayDelayed();
};

}  // namespace game
