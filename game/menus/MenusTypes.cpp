#include "game/menus/MenusTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/menus/Scene_ToEnding.h"
#include "game/menus/Scene_ToSpEnemy.h"
#include "game/menus/TsukaimaGetView.h"
#include "game/menus/TsukaimaGetViewTutorial.h"

namespace game {

void RegisterMenusTypes(engine::TypeRegistry& types) {
  types.Register<Scene_ToEnding>("Scene_ToEnding");
  types.Register<Scene_ToSpEnemy>("Scene_ToSpEnemy");
  types.Add<TsukaimaGetView>("TsukaimaGetView");
  types.Add<TsukaimaGetViewTutorial>("TsukaimaGetViewTutorial");
}

}  // namespace game
