#pragma once
// The save tool's dump (tools/save_tool/SaveDump.h) with its walk over the
// save records, SaveToJson<SaveData>, and the writer of its ordered JSON
// compiled once, in SaveDumpRecords.cpp, rather than in every test file that
// dumps a save.
#include "game/data/SaveData.h"
#include "game/data/SaveJson.h"

extern template class nlohmann::detail::serializer<nlohmann::ordered_json>;
extern template nlohmann::ordered_json game::SaveToJson<game::SaveData>(const game::SaveData&);

#include "tools/save_tool/SaveDump.h"
