#include "game/menus/MenusTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/menus/Scene_ToEnding.h"
#include "game/menus/Scene_ToSpEnemy.h"

namespace game {

void RegisterMenusTypes(engine::TypeRegistry& types) {
  types.Register<Scene_ToEnding>("Scene_ToEnding");
  types.Register<Scene_ToSpEnemy>("Scene_ToSpEnemy");
}

}  // namespace game
