#pragma once
#include "game/data/MstDataManagerBase.h"
#include "game/data/MstQuestRecords.h"

namespace game {

template <class... R>
struct MstTypeList {};

// Every master table, in the order of the dispatch map.
using AllMasterTables = MstTypeList<MstArea, MstItem>;

using MstAreaManager = MstDataManager<MstArea>;
using MstItemManager = MstDataManager<MstItem>;

}  // namespace game
