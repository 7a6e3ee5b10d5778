#pragma once
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstTypes.h"

namespace engine {
class World;
}

namespace game {

// Species multipliers of the parameter panels: the product of the
// MstSpeciesDamage rows of the target's two species for an attack element.
// Static; keeps no state.
class SpeciesDamageManager {
 public:
  // The row of a target species, or null.
  static const MstSpeciesDamage* GetSpeciesDamage(engine::World& world, SpeciesType type);

  // The multiplier on an enemy from its species1 and species2 rows; 1 for a null enemy.
  static float GetEnemyMag(engine::World& world, ElementType attack, const MstEnemy* enemy);
  // The multiplier on a familiar from its species1 and species2 rows; 1 for a null familiar.
  static float GetTsukaiamMag(engine::World& world, ElementType attack, const MstTsukaima* tsukaima);
};

}  // namespace game
