#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"

namespace game {

// The golden goblin, the special enemy: a walker that hunts the familiar and
// runs away at the move start of its tenth successful find (it shrinks
// away, invulnerable, and vanishes: no kill, no drops). Beaten, it marks the
// special enemy as defeated in this battle.
class CommonEnemyGoldenGoblin : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyGoldenGoblin>& t);
  static constexpr int kSoundArrive = 1203;
  static constexpr int kSoundEscape = 1204;
  static constexpr float kEscapeSeconds = 0.5f;

  // ---- Designer fields ----
  int vanish_find_count = 10;  // successful finds until it escapes; 0 or less: at the first
  int effect_bullet_id = 0;    // the sparkle of its arrival and escape; 0 none

  // ---- Overrides of the walker ----
  // The walker's drops, then the special enemy counts as defeated.
  void OnDead() override;
  // Nothing once it escapes.
  void update() override;
  // The walker's entrance, then the arrival sparkle.
  void initializeCommonEnemy() override;
  // The walker's move start; a successful find counts, and the last one
  // escapes instead of stepping.
  void updateMoveStart() override;
  void updateMove() override;

  int FindCount() const { return find_count_; }
  bool IsVanish() const { return is_vanish_; }

 private:
  void Escape();

  int find_count_ = 0;
  bool is_vanish_ = false;
};

}  // namespace game
