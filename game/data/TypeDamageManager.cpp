#include "game/data/TypeDamageManager.h"

#include "engine/core/World.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"

namespace game {

const MstTypeDamage* TypeDamageManager::GetTypeDamage(engine::World& world, ElementType type) {
  return world.State<MasterTables>().Get<MstTypeDamage>(type);
}

float TypeDamageManager::GetEnemyMag(engine::World& world, ElementType attack, const MstEnemy* enemy) {
  if (enemy == nullptr) return 1.0f;
  return Combine(GetTypeDamage(world, enemy->type1), GetTypeDamage(world, enemy->type2), attack);
}

float TypeDamageManager::GetTsukaiamMag(engine::World& world, ElementType attack,
                                        const MstTsukaima* tsukaima) {
  if (tsukaima == nullptr) return 1.0f;
  return Combine(GetTypeDamage(world, tsukaima->type1), GetTypeDamage(world, tsukaima->type2), attack);
}

}  // namespace game
