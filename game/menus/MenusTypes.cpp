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
#include "game/menus/dictionary/DictionaryItemList.h"
#include "game/menus/dictionary/DictionaryMonsterList.h"
#include "game/menus/dictionary/DictionaryMonsterLvChangeWindow.h"
#include "game/menus/dictionary/DictionaryWindow.h"
#include "game/menus/dictionary/EnemyDetailWindow.h"
#include "game/menus/dictionary/EnemyParamView.h"
#include "game/menus/equipment/ConsumeItemParamView.h"
#include "game/menus/equipment/EquipmentBaseMagicList.h"
#include "game/menus/equipment/EquipmentBattleCardList.h"
#include "game/menus/equipment/EquipmentDialog.h"
#include "game/menus/equipment/EquipmentLvUpTsukaima.h"
#include "game/menus/equipment/EquipmentLvUpTsukaimaItemList.h"
#include "game/menus/equipment/EquipmentTsukaimaList.h"
#include "game/menus/equipment/EquipmentTsukaimaMagicList.h"
#include "game/menus/equipment/TsukaimaLvUpConfirmDialog.h"
#include "game/menus/equipment/TsukaimaLvUpDirection.h"
#include "game/menus/equipment/TsukaimaLvUpNeedItemView.h"
#include "game/menus/equipment/TsukaimaLvUpParamView.h"
#include "game/menus/panels/BasicMagicParamView.h"
#include "game/menus/panels/BattleItemParamView.h"
#include "game/menus/panels/ItemParamView.h"
#include "game/menus/panels/TsukaimaMagicParamView.h"
#include "game/menus/panels/TsukaimaParamView.h"
#include "game/menus/quest/QuestClearEffect.h"
#include "game/menus/quest/QuestSelectListCell.h"
#include "game/menus/quest/WorldOpenEffect.h"
#include "game/menus/quest/WorldSelectContorller.h"
#include "game/menus/quest/WorldSelectListCell.h"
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
  types.Add<WorldSelectContorller>("WorldSelectContorller");
  types.Add<QuestSelectListCell>("QuestSelectListCell");
  types.Add<WorldSelectListCell>("WorldSelectListCell");
  types.Add<WorldOpenEffect>("WorldOpenEffect");
  types.Add<QuestClearEffect>("QuestClearEffect");
  types.Add<EquipmentDialog>("EquipmentDialog");
  types.Add<EquipmentTsukaimaList>("EquipmentTsukaimaList");
  types.Add<EquipmentTsukaimaListItem>("EquipmentTsukaimaListItem");
  types.Add<EquipmentTsukaimaMagicList>("EquipmentTsukaimaMagicList");
  types.Add<EquipmentTsukaimaMagicListItem>("EquipmentTsukaimaMagicListItem");
  types.Add<EquipmentBaseMagicList>("EquipmentBaseMagicList");
  types.Add<EquipmentBaseMagicListItem>("EquipmentBaseMagicListItem");
  types.Add<EquipmentBattleCardList>("EquipmentBattleCardList");
  types.Add<EquipmentBattleCardListItem>("EquipmentBattleCardListItem");
  types.Add<ConsumeItemParamView>("ConsumeItemParamView");
  types.Add<EquipmentLvUpTsukaima>("EquipmentLvUpTsukaima");
  types.Add<TsukaimaLvUpNeedItemView>("TsukaimaLvUpNeedItemView");
  types.Add<EquipmentLvUpTsukaimaItemList>("EquipmentLvUpTsukaimaItemList");
  types.Add<TsukaimaLvUpParamView>("TsukaimaLvUpParamView");
  types.Add<TsukaimaLvUpConfirmDialog>("TsukaimaLvUpConfirmDialog");
  types.Add<TsukaimaLvUpDirection>("TsukaimaLvUpDirection");
  types.Add<EnemyParamView>("EnemyParamView");
  types.Add<EnemyDetailWindow>("EnemyDetailWindow");
  types.Add<DictionaryWindow>("DictionaryWindow");
  types.Add<DictionaryItemList>("DictionaryItemList");
  types.Add<DictionaryItemListCell>("DictionaryItemListCell");
  types.Add<DictionaryMonsterList>("DictionaryMonsterList");
  types.Add<DictionaryMonsterListCell>("DictionaryMonsterListCell");
  types.Add<DictionaryMonsterLvChangeWindow>("DictionaryMonsterLvChangeWindow");
  RegisterShopTypes(types);
}

}  // namespace game
