#include "game/home/presents/PresentManager.h"

#include <string>

#include "engine/codec/JsonRecordList.h"
#include "engine/core/World.h"
#include "game/data/MasterAccess.h"

namespace game {

std::optional<std::vector<PresentData>> PresentManager::GetPresentList(engine::World& world,
                                                                       std::string_view cipher_text) {
  const std::optional<std::string> plain = MasterAccess(world).DecryptMaster(cipher_text);
  if (!plain) {
    world.log().Error("present list: 'present_list' does not decipher; the list stays as it was");
    return std::nullopt;
  }
  std::string why;
  auto list = engine::json::ReadRecordList<PresentData>(
      *plain, why, [](std::size_t, const std::string&) {}, engine::json::BadRow::FailWhole);
  if (!list) {
    world.log().Error("present list: 'present_list' is not an array of presents (" + why +
                      "); the list stays as it was");
    return std::nullopt;
  }
  return WithoutReceived(world, std::move(*list));
}

std::vector<PresentData> PresentManager::WithoutReceived(engine::World& world,
                                                         std::vector<PresentData> list) {
  const PresentReceivedTmpData& received = world.State<GlobalData>().SaveData.presentReceivedTmpData;
  for (std::size_t i = list.size(); i-- > 0;)
    if (received.SearchPresent(list[i].present_id, list[i].present_type) != nullptr)
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  return list;
}

bool PresentManager::ReceiveAll(engine::World& world, const std::vector<PresentData>& presents) {
  if (presents.empty()) return true;
  SaveData& save = world.State<GlobalData>().SaveData;
  for (const PresentData& p : presents) {
    if (p.item_id == ITEM_ID_MIRACLE_COIN) continue;
    save.itemData.AddItem(world, p.item_id, p.amount);
    save.presentReceivedTmpData.AddPresent(p.present_id, p.present_type);
  }
  save.Save();
  return true;
}

}  // namespace game
