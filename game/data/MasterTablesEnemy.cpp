// The managers of the EnemyMasterTables group (MasterTableTypes.h).
#include "game/data/MasterTablesMake.h"
#include "game/data/MstBattleRecords.h"

namespace game::master_list {

void MakeEnemyTables(TableSlots& slots) { MakeTables(EnemyMasterTables{}, slots); }

}  // namespace game::master_list
