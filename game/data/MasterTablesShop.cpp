// The managers of the ShopMasterTables group (MasterTableTypes.h).
#include "game/data/MasterTablesMake.h"
#include "game/data/MstQuestRecords.h"

namespace game::master_list {

void MakeShopTables(TableSlots& slots) { MakeTables(ShopMasterTables{}, slots); }

}  // namespace game::master_list
