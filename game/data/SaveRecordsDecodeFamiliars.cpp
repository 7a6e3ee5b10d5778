// The MessagePack reading of the familiar, equipment and battle records,
// compiled here once.
#include "game/data/SaveRecordsDecode.h"

namespace engine::msgpack {

template bool Read<game::TsukaimaData>(Node, game::TsukaimaData&, std::string&);
template bool Read<game::PlayerEquipmentList>(Node, game::PlayerEquipmentList&, std::string&);
template bool Read<game::BattleData>(Node, game::BattleData&, std::string&);

}  // namespace engine::msgpack
