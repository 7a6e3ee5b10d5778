// The JSON views of the save records that hold lists and dictionaries: items, quests,
// familiars, equipment, the shop and received presents, compiled once (the save_dump library)
// for the save tool's dump and the tests that dump a save (SaveDumpInstances.h).
#include "game/data/SaveJson.h"
#include "game/data/SaveRecords.h"

namespace game {

template nlohmann::ordered_json SaveToJson(const ItemData&);
template nlohmann::ordered_json SaveToJson(const QuestData&);
template nlohmann::ordered_json SaveToJson(const TsukaimaData&);
template nlohmann::ordered_json SaveToJson(const PlayerEquipmentList&);
template nlohmann::ordered_json SaveToJson(const ShopData&);
template nlohmann::ordered_json SaveToJson(const PresentReceivedTmpData&);

}  // namespace game
