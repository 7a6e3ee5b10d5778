#include "game/data/SpeciesDamageManager.h"

#include "engine/core/World.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/TypeDamageManager.h"

namespace game {

const MstSpeciesDamage* SpeciesDamageManager::GetSpeciesDamage(engine::World& world, SpeciesType type) {
  return world.State<MasterTables>().Get<MstSpeciesDamage>(type);
}

float SpeciesDamageManager::GetEnemyMag(engine::World& world, ElementType attack, const MstEnemy* enemy) {
  if (enemy == nullptr) return 1.0f;
  return TypeDamageManager::Combine(GetSpeciesDamage(world, enemy->species1),
                                    GetSpeciesDamage(world, enemy->species2), attack);
}

float SpeciesDamageManager::GetTsukaiamMag(engine::World& world, ElementType attack,
                                           const MstTsukaima* tsukaima) {
  if (tsukaima == nullptr) return 1.0f;
  return TypeDamageManager::Combine(GetSpeciesDamage(world, tsukaima->species1),
                                    GetSpeciesDamage(world, tsukaima->species2), attack);
}

}  // namespace game
