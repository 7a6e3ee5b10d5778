// The managers of the FamiliarMasterTables group (MasterTableTypes.h).
#include "game/data/MasterTablesMake.h"
#include "game/data/MstFamiliarRecords.h"

namespace game::master_list {

void MakeFamiliarTables(TableSlots& slots) { MakeTables(FamiliarMasterTables{}, slots); }

}  // namespace game::master_list
