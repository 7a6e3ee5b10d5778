#include "game/data/PlayerShopManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/World.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/PlayerQuestManager.h"
#include "game/data/PlayerTelemetryManager.h"
#include "game/data/TsukaimaManager.h"

namespace game {

namespace {

ShopData& ShopOf(engine::World& world) { return world.State<GlobalData>().SaveData.shopData; }
const MasterTables& Tables(engine::World& world) { return world.State<MasterTables>(); }

int ClampToInt(std::int64_t v) {
  return static_cast<int>(
      std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool HasStockLimit(const MstShopLineup& row) { return row.stock != 0; }

}  // namespace

bool PlayerShopManager::IsListed(engine::World& world, const MstShopLineup& row) {
  if (!GetIsProductReleased(world, row.mst_id)) return false;
  if (HasStockLimit(row) && GetStockAmount(world, row.mst_id) <= 0) return false;
  return row.platform == PlatformType::None || row.platform == PlatformType::Android;
}

std::vector<const MstShopLineup*> PlayerShopManager::GetProductList(engine::World& world) {
  std::vector<const MstShopLineup*> out;
  for (const MstShopLineup& row : Tables(world).Instance<MstShopLineup>().DataList())
    if (IsListed(world, row)) out.push_back(&row);
  return out;
}

std::vector<const MstShopLineup*> PlayerShopManager::GetProductList(engine::World& world,
                                                                    ShopCategory category) {
  std::vector<const MstShopLineup*> out;
  for (const MstShopLineup& row : Tables(world).Instance<MstShopLineup>().DataList())
    if (row.category == category && IsListed(world, row)) out.push_back(&row);
  return out;
}

bool PlayerShopManager::GetIsProductReleased(engine::World& world, int lineup_id) {
  const MstShopLineup* row = Tables(world).Get<MstShopLineup>(lineup_id);
  if (row == nullptr) return false;
  switch (row->condition) {
    case ShopSellCondition::None:
      return true;
    case ShopSellCondition::TsukaimaMaxLv:
      return TsukaimaManager::GetHighestTotalLv(world) >= row->conditionValue;
    case ShopSellCondition::ClearArea:
      return PlayerQuestManager::GetIsClearArea(world, row->conditionValue);
    case ShopSellCondition::WorldUnlocked:
      return PlayerQuestManager::GetIsOpenWorld(world, row->conditionValue);
    case ShopSellCondition::HaveTsukaima:
      return TsukaimaManager::IsHaveTsukaima(world, row->conditionValue);
    default:
      return true;
  }
}

int PlayerShopManager::GetStockAmount(engine::World& world, int lineup_id) {
  const MstShopLineup* row = Tables(world).Get<MstShopLineup>(lineup_id);
  if (row == nullptr) return 0;
  const ShopData& shop = ShopOf(world);
  const int* bought = shop.purchasedProducts ? shop.purchasedProducts->Find(lineup_id) : nullptr;
  return ClampToInt(static_cast<std::int64_t>(row->stock) - (bought != nullptr ? *bought : 0));
}

int PlayerShopManager::GetPurchasableMaxAmount(engine::World& world, const MstShopLineup* row) {
  if (row == nullptr) return 0;
  int n = HasStockLimit(*row) ? GetStockAmount(world, row->mst_id) : kNoStockLimit;
  n = std::min(n, row->limit);
  if (row->payment_item_id > 0 && row->price > 0)
    n = std::min(n, PlayerItemManager::GetItemAmount(world, row->payment_item_id) / row->price);
  if (const MstItem* sold = Tables(world).Get<MstItem>(row->item_id))
    n = std::min(n, ClampToInt(static_cast<std::int64_t>(sold->maxamount) -
                               PlayerItemManager::GetItemAmount(world, row->item_id)));
  return std::max(n, 0);
}

bool PlayerShopManager::IsPackItem(engine::World& world, const MstShopLineup* row) {
  if (row == nullptr) return false;
  for (const MstShopItemPack& pack : Tables(world).Instance<MstShopItemPack>().DataList())
    if (pack.pack_id == row->item_id) return true;
  return false;
}

void PlayerShopManager::GetProduct(engine::World& world, const MstShopLineup* row, int amount) {
  if (row == nullptr) return;
  if (IsPackItem(world, row)) {
    for (const MstShopItemPack& pack : Tables(world).Instance<MstShopItemPack>().DataList())
      if (pack.pack_id == row->item_id)
        PlayerItemManager::AddItem(world, pack.item_id,
                                   ClampToInt(static_cast<std::int64_t>(amount) * pack.amount));
  } else {
    PlayerItemManager::AddItem(world, row->item_id, amount);
    PlayerTelemetryManager::SendItemPurchase(world, row->mst_id, amount);
  }
  ShopOf(world).AddPurchasedProducts(row->mst_id, amount);
}

bool PlayerShopManager::IsNewProductArrival(engine::World& world, const MstShopLineup* row) {
  if (row == nullptr) return false;
  const ShopData& shop = ShopOf(world);
  if (!shop.lookedProducts) return true;
  const auto& looked = *shop.lookedProducts;
  return std::find(looked.begin(), looked.end(), row->mst_id) == looked.end();
}

// The badges ask these every frame: they walk the table in place, building no list.
bool PlayerShopManager::IsNewProductArrival(engine::World& world, ShopCategory category) {
  for (const MstShopLineup& row : Tables(world).Instance<MstShopLineup>().DataList())
    if (row.category == category && IsNewProductArrival(world, &row) && IsListed(world, row)) return true;
  return false;
}

bool PlayerShopManager::IsNewProductArrival(engine::World& world, ShopCategory category, ShopTab tab) {
  for (const MstShopLineup& row : Tables(world).Instance<MstShopLineup>().DataList())
    if (row.category == category && row.tab == tab && IsNewProductArrival(world, &row) &&
        IsListed(world, row))
      return true;
  return false;
}

bool PlayerShopManager::IsNewProductArrival(engine::World& world) {
  return IsNewProductArrival(world, ShopCategory::Normal) ||
         IsNewProductArrival(world, ShopCategory::Special);
}

bool PlayerShopManager::IsTalkAlreadyPlayed(engine::World& world, int group_id) {
  const ShopData& shop = ShopOf(world);
  if (!shop.playTalkGroupList) return false;
  const auto& played = *shop.playTalkGroupList;
  return std::find(played.begin(), played.end(), group_id) != played.end();
}

}  // namespace game
