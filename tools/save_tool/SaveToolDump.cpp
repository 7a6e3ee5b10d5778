// The save tool's "dump" command.
#include <iostream>

#include "engine/core/World.h"
#include "tools/save_tool/SaveDumpInstances.h"
#include "tools/save_tool/SaveToolCommands.h"

namespace save_tool {

int Dump(engine::World& world, const Options& o) {
  const DumpResult dumped = DumpSaveFile(world, o.file, o.show_secrets);
  if (!dumped.ok) {
    std::cerr << "save_tool: " << dumped.error << "\n";
    return kFailed;
  }
  std::cout << dumped.text << "\n";
  return 0;
}

}  // namespace save_tool
