#pragma once
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstTypes.h"

namespace engine {
class World;
}

namespace game {

// Element multipliers of the parameter panels: how strongly an attack element
// hits a familiar or an enemy, the product of the MstTypeDamage rows of the
// target's two elements. Static; keeps no state.
class TypeDamageManager {
 public:
  // The row of a target element, or null.
  static const MstTypeDamage* GetTypeDamage(engine::World& world, ElementType type);

  // The multiplier on an enemy from its type1 and type2 rows; 1 for a null enemy.
  static float GetEnemyMag(engine::World& world, ElementType attack, const MstEnemy* enemy);
  // The multiplier on a familiar from its type1 and type2 rows; 1 for a null familiar.
  static float GetTsukaiamMag(engine::World& world, ElementType attack, const MstTsukaima* tsukaima);

  // The column of a multiplier row (MstTypeDamage or MstSpeciesDamage) for an
  // attack element; 1 for None and for any value outside Sword..Ice.
  template <class Row>
  static float Column(const Row& row, ElementType attack) {
    switch (attack) {
      case ElementType::Sword:
        return row.sword;
      case ElementType::Arrow:
        return row.arrow;
      case ElementType::Fire:
        return row.fire;
      case ElementType::Water:
        return row.water;
      case ElementType::Thunder:
        return row.thunder;
      case ElementType::Ground:
        return row.ground;
      case ElementType::Plant:
        return row.plant;
      case ElementType::Ice:
        return row.ice;
      default:
        return 1.0f;
    }
  }

  // 1 times the column of each row that exists, first row first; a row
  // given twice counts twice.
  template <class Row>
  static float Combine(const Row* first, const Row* second, ElementType attack) {
    float mag = 1.0f;
    if (first != nullptr) mag *= Column(*first, attack);
    if (second != nullptr) mag *= Column(*second, attack);
    return mag;
  }
};

}  // namespace game
