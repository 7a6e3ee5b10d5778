#include "game/menus/MenusTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/menus/Scene_ToEnding.h"
#include "game/menus/Scene_ToSpEnemy.h"
#include "game/menus/TsukaimaGetView.h"
#include "game/menus/TsukaimaGetViewTutorial.h"
#include "game/menus/areamap/AreaInfoWindow.h"
#include "game/menus/areamap/AreaParamView.h"
#include "game/menus/areamap/AreaSelectController.h"
#include "game/menus/areamap/AreaSelectIcon.h"
#include "game/menus/areamap/AreaSelectRoad.h"
#include "game/menus/areamap/MissionClearEffect.h"
#include "game/menus/areamap/WorldClearEffect.h"
#include "game/menus/panels/BasicMagicParamView.h"
#include "game/menus/panels/BattleItemParamView.h"
#include "game/menus/panels/ItemParamView.h"
#include "game/menus/panels/TsukaimaMagicParamView.h"
#include "game/menus/panels/TsukaimaParamView.h"
#include "game/menus/shop/ShopTypes.h"

namespace game {

void RegisterMenusTypes(engine::TypeRegistry& types) {
  types.Register<Scene_ToEnding>("Scene_ToEnding");
  types.Register<Scene_ToSpEnemy>("Scene_ToSpEnemy");
  types.Add<TsukaimaParamView>("TsukaimaParamView");
  types.Add<TsukaimaMagicParamView>("TsukaimaMagicParamView");
  types.Add<BasicMagicParamView>("BasicMagicParamView");
  types.Add<BattleItemParamView>("BattleItemParamView");
  types.Add<ItemParamView>("ItemParamView");
  types.Add<AreaSelectController>("AreaSelectController");
  types.Add<AreaSelectIcon>("AreaSelectIcon");
  types.Add<AreaSelectRoad>("AreaSelectRoad");
  types.Add<AreaInfoWindow>("AreaInfoWindow");
  types.Add<AreaParamView>("AreaParamView");
  types.Add<MissionClearEffect>("MissionClearEffect");
  types.Add<WorldClearEffect>("WorldClearEffect");
  types.Add<TsukaimaGetView>("TsukaimaGetView");
  types.Add<TsukaimaGetViewTutorial>("TsukaimaGetViewTutorial");
  RegisterShopTypes(types);
}

}  // namespace game
