#pragma once
// The save tool's dump (SaveDump.h) with the walk over the save, the JSON
// views of its records and the ordered JSON writer compiled once, in
// SaveRecordsJson*.cpp (the save_dump library), rather than in the file that
// dumps: a program that includes this header links save_dump; one that
// includes SaveDump.h alone compiles them itself.
#include "game/data/SaveData.h"
#include "game/data/SaveJson.h"
#include "game/data/SaveRecords.h"

extern template class nlohmann::detail::serializer<nlohmann::ordered_json>;

namespace game {

extern template nlohmann::ordered_json SaveToJson(const SaveData&);
extern template nlohmann::ordered_json SaveToJson(const UserData&);
extern template nlohmann::ordered_json SaveToJson(const SummonerData&);
extern template nlohmann::ordered_json SaveToJson(const OptionData&);
extern template nlohmann::ordered_json SaveToJson(const ItemData&);
extern template nlohmann::ordered_json SaveToJson(const QuestData&);
extern template nlohmann::ordered_json SaveToJson(const TsukaimaData&);
extern template nlohmann::ordered_json SaveToJson(const PlayerEquipmentList&);
extern template nlohmann::ordered_json SaveToJson(const PresentReceivedTmpData&);
extern template nlohmann::ordered_json SaveToJson(const ShopData&);
extern template nlohmann::ordered_json SaveToJson(const ConfigData&);
extern template nlohmann::ordered_json SaveToJson(const BattleData&);
extern template nlohmann::ordered_json SaveToJson(const EventTalkData&);
extern template nlohmann::ordered_json SaveToJson(const SpEnemyLotData&);

}  // namespace game

// After the declarations above, so that the dump uses the views compiled in
// SaveRecordsJson*.cpp.
#include "tools/save_tool/SaveDump.h"  // IWYU pragma: export
