// The save tool's compiled JSON views of the account, summoner, option,
// configuration, battle, talk and lottery records and its ordered JSON
// writer, built into this test program as well: the dump tests include
// SaveDumpInstances.h and so link the very instances the tool links.
#include "tools/save_tool/SaveRecordsJson.cpp"  // NOLINT(bugprone-suspicious-include)
