#pragma once
#include <vector>

#include "game/data/MstQuestRecords.h"
#include "game/data/MstTypes.h"

namespace engine {
class World;
}

namespace game {

// The shop's line-ups (MstShopLineup): which rows are listed, how many of a
// row may still be bought, what a bought row gives, and which rows are new to
// the player. The bought counts, looked-at rows and played talks are the
// saved ShopData. Static; keeps no state; never saves.
class PlayerShopManager {
 public:
  static constexpr int kNoStockLimit = 99999999;

  // Every listed row in table order: released, in stock (no stock limit, or
  // some left) and meant for this platform (None or Android).
  static std::vector<const MstShopLineup*> GetProductList(engine::World& world);
  static std::vector<const MstShopLineup*> GetProductList(engine::World& world, ShopCategory category);
  // False without a row; otherwise by the row's condition (any other value: true).
  static bool GetIsProductReleased(engine::World& world, int lineup_id);
  // stock minus the count bought; 0 without a row.
  static int GetStockAmount(engine::World& world, int lineup_id);
  // The most pieces one purchase may take: the stock left, the row's limit,
  // what the held payment item buys, and the room left below the sold
  // item's maxamount; never below 0. 0 for a null row.
  static int GetPurchasableMaxAmount(engine::World& world, const MstShopLineup* row);
  // Some MstShopItemPack row has the row's item_id as its pack_id.
  static bool IsPackItem(engine::World& world, const MstShopLineup* row);
  // Gives a bought row (the payment is taken before, by the purchase dialog):
  // a pack adds amount times each of its items ("item_get" each); any other
  // row adds its item and sends "item_purchase"; then the bought count rises.
  static void GetProduct(engine::World& world, const MstShopLineup* row, int amount);

  // The row was never looked at (true when the saved list is missing).
  static bool IsNewProductArrival(engine::World& world, const MstShopLineup* row);
  // Some listed row of the category (and tab) is new.
  static bool IsNewProductArrival(engine::World& world, ShopCategory category);
  static bool IsNewProductArrival(engine::World& world, ShopCategory category, ShopTab tab);
  // The same for Normal, or else for Special.
  static bool IsNewProductArrival(engine::World& world);
  // The shop talk group was played already (false when the list is missing).
  static bool IsTalkAlreadyPlayed(engine::World& world, int group_id);

 private:
  static bool IsListed(engine::World& world, const MstShopLineup& row);
};

}  // namespace game
