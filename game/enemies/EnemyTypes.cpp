#include "game/enemies/EnemyTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/BattleMagicCircle.h"
#include "game/enemies/BattleMagicCircleFactory.h"
#include "game/enemies/EnemyFactory.h"
#include "game/enemies/EnemyTableManager.h"

namespace game {

void RegisterEnemyTypes(engine::TypeRegistry& types) {
  types.Add<EnemyTableManager>("EnemyTableManager");
  types.Add<BattleEnemyManager>("BattleEnemyManager");
  types.Add<EnemyFactory>("EnemyFactory");
  types.Add<BattleMagicCircleFactory>("BattleMagicCircleFactory");
  types.Add<BattleMagicCircle>("BattleMagicCircle");
}

}  // namespace game
