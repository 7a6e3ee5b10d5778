#include "tests/battle/SaveDumpRecords.h"

template class nlohmann::detail::serializer<nlohmann::ordered_json>;
template nlohmann::ordered_json game::SaveToJson<game::SaveData>(const game::SaveData&);
