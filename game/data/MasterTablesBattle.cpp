// The managers of the BattleMasterTables group (MasterTableTypes.h).
#include "game/data/MasterTablesMake.h"
#include "game/data/MstBattleRecords.h"

namespace game::master_list {

void MakeBattleTables(TableSlots& slots) { MakeTables(BattleMasterTables{}, slots); }

}  // namespace game::master_list
