// The save tool's compiled JSON views of the records holding lists and
// dictionaries (items, quests, familiars, equipment, the shop, presents),
// built into this test program as well, for the dump tests
// (SaveDumpInstances.h).
#include "tools/save_tool/SaveRecordsJsonLists.cpp"  // NOLINT(bugprone-suspicious-include)
