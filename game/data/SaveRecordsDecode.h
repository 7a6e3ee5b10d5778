#pragma once
#include <string>

#include "engine/codec/MessagePack.h"
#include "game/data/SaveRecords.h"

// The MessagePack reading of the larger saved records, each compiled once in
// a source of its own (SaveRecordsDecodeProgress.cpp,
// SaveRecordsDecodeFamiliars.cpp) so that no one source instantiates the
// reading of every record; SaveDataDecode.cpp reads the rest.
namespace engine::msgpack {

extern template bool Read<game::ItemData>(Node, game::ItemData&, std::string&);
extern template bool Read<game::QuestData>(Node, game::QuestData&, std::string&);
extern template bool Read<game::PresentReceivedTmpData>(Node, game::PresentReceivedTmpData&, std::string&);
extern template bool Read<game::ShopData>(Node, game::ShopData&, std::string&);

extern template bool Read<game::TsukaimaData>(Node, game::TsukaimaData&, std::string&);
extern template bool Read<game::PlayerEquipmentList>(Node, game::PlayerEquipmentList&, std::string&);
extern template bool Read<game::BattleData>(Node, game::BattleData&, std::string&);

}  // namespace engine::msgpack
