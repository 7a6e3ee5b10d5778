#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"

namespace game {

// The myconid: a walker that bursts into spores where it dies.
class CommonEnemyMyconid : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyMyconid>& t);
  static constexpr int kAttackSpores = 106031;
  static constexpr int kSoundSpores = 1111;

  // The spores, then the walker's death and drops.
  void OnDead() override;
};

}  // namespace game
