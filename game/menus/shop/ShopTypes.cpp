#include "game/menus/shop/ShopTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/menus/shop/CommonShopMenu.h"
#include "game/menus/shop/Scene_Shop.h"
#include "game/menus/shop/ShopListItem.h"
#include "game/menus/shop/ShopNewIcon.h"
#include "game/menus/shop/ShopPurchaseDialog.h"

namespace game {

void RegisterShopTypes(engine::TypeRegistry& types) {
  types.Add<Scene_Shop>("Scene_Shop");
  types.Add<CommonShopMenu>("CommonShopMenu");
  types.Add<CommonShopBottomMenu>("CommonShopBottomMenu");
  types.Add<ShopListItem>("ShopListItem");
  types.Add<ShopProductParamView>("ShopProductParamView");
  types.Add<ShopNewIcon>("ShopNewIcon");
  types.Add<ShopNewIconCategory>("ShopNewIconCategory");
  types.Add<ShopNewIconTab>("ShopNewIconTab");
  types.Add<ShopNewIconProduct>("ShopNewIconProduct");
  types.Add<ShopPurchaseDialog>("ShopPurchaseDialog");
}

}  // namespace game
