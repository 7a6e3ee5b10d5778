#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"

namespace game {

// The desert golem: its first stun bursts its shell (an attack around it);
// broken, it walks at speed_up times its speed with its own clips. Later
// stuns are plain stuns.
class CommonEnemyDesertGorem : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyDesertGorem>& t);
  static constexpr int kAttackShellBurst = 103051;
  static constexpr int kSoundShellBurst = 1112;

  // ---- Designer fields ----
  float speed_up = 5;  // speed factor once broken

  void OnStun() override;
  void OnStunEnd() override;
  void initializeCommonEnemy() override;
  float GetSpeed() const override;
  void updateAnime() override;

  bool IsBroken() const { return is_broken_; }

 private:
  bool is_broken_ = false;
};

}  // namespace game
