// The MessagePack reading of the item, quest, received present and shop
// records, compiled here once.
#include "game/data/SaveRecordsDecode.h"

namespace engine::msgpack {

template bool Read<game::ItemData>(Node, game::ItemData&, std::string&);
template bool Read<game::QuestData>(Node, game::QuestData&, std::string&);
template bool Read<game::PresentReceivedTmpData>(Node, game::PresentReceivedTmpData&, std::string&);
template bool Read<game::ShopData>(Node, game::ShopData&, std::string&);

}  // namespace engine::msgpack
