// The managers of the QuestMasterTables group (MasterTableTypes.h).
#include "game/data/MasterTablesMake.h"
#include "game/data/MstQuestRecords.h"

namespace game::master_list {

void MakeQuestTables(TableSlots& slots) { MakeTables(QuestMasterTables{}, slots); }

}  // namespace game::master_list
