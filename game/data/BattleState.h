#pragma once

namespace game {

// The state of the battle being played, held by the World
// (world.State<BattleState>()): the battle scene (Scene_Battle) writes it
// whenever its state or its time scale changes and puts it back to the
// default when it ends, so outside a battle it reads INIT and nothing that
// waits for a controllable battle moves. Every actor reads it.
struct BattleState {
  enum class STATE : int {
    INIT = 0,
    LOADING = 1,
    GAMESTART = 2,
    CONTROLABLE = 3,
    PAUSE = 4,
    SHIELDBREAK = 5,
    CUTIN = 6,
    TIMEUP = 7,
    CONTINUE = 8,
    STORY = 9,
    GAMEOVER = 10,
    RESULT = 11,
    TOEND = 12,
    END = 13
  };

  STATE state = STATE::INIT;
  // The time scale the battle set on the World: 0 while paused, 0.25 during
  // the defeat's slow motion, 1 otherwise.
  float time_scale = 1;

  // The gate of every actor's fixed step: the battle is being fought.
  bool IsControlable() const { return state == STATE::CONTROLABLE; }
};

}  // namespace game
