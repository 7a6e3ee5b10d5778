// The ordered JSON writer, the walk over the whole save and the JSON views of the save records of the
// account, the summoner, the options, the configuration, the battle, the talks and the special enemy lottery,
// compiled once (the save_dump library) for the save tool's dump and the tests that dump a save
// (SaveDumpInstances.h).
#include "game/data/SaveData.h"
#include "game/data/SaveJson.h"
#include "game/data/SaveRecords.h"

// The writer of the ordered JSON the dump prints.
template class nlohmann::detail::serializer<nlohmann::ordered_json>;

namespace game {

template nlohmann::ordered_json SaveToJson(const SaveData&);
template nlohmann::ordered_json SaveToJson(const UserData&);
template nlohmann::ordered_json SaveToJson(const SummonerData&);
template nlohmann::ordered_json SaveToJson(const OptionData&);
template nlohmann::ordered_json SaveToJson(const ConfigData&);
template nlohmann::ordered_json SaveToJson(const BattleData&);
template nlohmann::ordered_json SaveToJson(const EventTalkData&);
template nlohmann::ordered_json SaveToJson(const SpEnemyLotData&);

}  // namespace game
