// The ordered JSON writer and the JSON views of the save records of the account, the summoner, the options,
// the configuration, the battle, the talks and the special enemy lottery, compiled once for the save tool's
// dump (SaveDumpInstances.h).
#include "game/data/SaveJson.h"
#include "game/data/SaveRecords.h"

// The writer of the ordered JSON the dump prints.
template class nlohmann::detail::serializer<nlohmann::ordered_json>;

namespace game {

template nlohmann::ordered_json SaveToJson(const UserData&);
template nlohmann::ordered_json SaveToJson(const SummonerData&);
template nlohmann::ordered_json SaveToJson(const OptionData&);
template nlohmann::ordered_json SaveToJson(const ConfigData&);
template nlohmann::ordered_json SaveToJson(const BattleData&);
template nlohmann::ordered_json SaveToJson(const EventTalkData&);
template nlohmann::ordered_json SaveToJson(const SpEnemyLotData&);

}  // namespace game
