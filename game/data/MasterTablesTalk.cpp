// The managers of the TalkMasterTables group (MasterTableTypes.h).
#include "game/data/MasterTablesMake.h"
#include "game/data/MstQuestRecords.h"

namespace game::master_list {

void MakeTalkTables(TableSlots& slots) { MakeTables(TalkMasterTables{}, slots); }

}  // namespace game::master_list
