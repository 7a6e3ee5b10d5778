// The managers of the LevelMasterTables group (MasterTableTypes.h).
#include "game/data/MasterTablesMake.h"
#include "game/data/MstFamiliarRecords.h"

namespace game::master_list {

void MakeLevelTables(TableSlots& slots) { MakeTables(LevelMasterTables{}, slots); }

}  // namespace game::master_list
