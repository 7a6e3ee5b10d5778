#pragma once
#include <memory>

#include "game/data/MasterTableTypes.h"
#include "game/data/MstDataManagerLoad.h"

// Included by the MasterTables<Group>.cpp files only, beside their group's
// record header.
namespace game::master_list {

// Makes the manager of each table of a group in its slot of the list; the
// managers' table reading is compiled where this is called.
template <class... R>
void MakeTables(MstTypeList<R...>, TableSlots& slots) {
  ((slots[IndexOf<R>(AllMasterTables{})] = std::make_unique<MstDataManager<R>>()), ...);
}

}  // namespace game::master_list
