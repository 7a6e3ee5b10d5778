#include "game/battle/BattleTypes.h"

#include "game/battle/BattleTypesParts.h"

namespace game {

void RegisterBattleTypes(engine::TypeRegistry& types) {
  RegisterBattleFighterTypes(types);
  RegisterBattleSceneTypes(types);
  RegisterBattleControlTypes(types);
}

}  // namespace game
