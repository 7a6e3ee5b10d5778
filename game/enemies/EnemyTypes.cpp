#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyTableManager.h"

namespace game {

// Registers the component types of the enemies.
void RegisterEnemyTypes(engine::TypeRegistry& types) {
  types.Register<EnemyTableManager>("EnemyTableManager")
      .Field("sp_enemy_ban_time", &EnemyTableManager::sp_enemy_ban_time);
  types.Register<BattleEnemyManager>("BattleEnemyManager");
}

}  // namespace game
