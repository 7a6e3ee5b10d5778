/*
 * Turns the server's enciphered present list into records and books them into the player's
 * inventory and save.
 */
#include "game/menus/shop/ShopPresents.h"

#include <string>

#include "engine/codec/JsonRecordList.h"
#include "engine/core/World.h"
#include "game/data/MasterAccess.h"
#include "game/data/PlayerItemManager.h"

namespace game {

std::optional<std::vector<PresentData>> ShopPresents::GetPresentList(engine::World& world,
                                                                     std::string_view text) {
  const std::optional<std::string> plain = MasterAccess(world).DecryptMaster(text);
  if (!plain) {
    world.log().Error("ShopPresents: the purchase's present list does not decipher");
    return std::nullopt;
  }
  std::string error;
  bool bad_row = false;
  // One unreadable row rejects the whole list, so a caller never receives part of a purchase.
  auto list = engine::json::ReadRecordList<PresentData>(
      *plain, error, [&](std::size_t, const std::string&) { bad_row = true; },
      engine::json::BadRow::FailWhole);
  if (!list || bad_row) {
    world.log().Error("ShopPresents: the purchase's present list does not read: " + error);
    return std::nullopt;
  }
  return list;
}

void ShopPresents::ReceiveAll(engine::World& world, const std::vector<PresentData>& presents) {
  SaveData& save = world.State<GlobalData>().SaveData;
  for (const PresentData& p : presents) {
    // Skipped before both calls, so a stone present is neither added nor marked as received.
    if (p.item_id == PlayerItemManager::kStoneId) continue;
    PlayerItemManager::AddItem(world, p.item_id, p.amount);
    save.presentReceivedTmpData.AddPresent(p.present_id, p.present_type);
  }
  // One save after the loop covers items and received marks together; it also runs for an empty
  // list.
  save.Save();
}

}  // namespace game
