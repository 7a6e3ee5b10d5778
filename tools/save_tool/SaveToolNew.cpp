// The save tool's "new" command.
#include <filesystem>
#include <iostream>

#include "engine/core/World.h"
#include "game/data/MasterAccess.h"
#include "game/data/SaveData.h"
#include "tools/save_tool/SaveToolCommands.h"

namespace fs = std::filesystem;

namespace save_tool {

int New(engine::World& world, const Options& o) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(o.file, ec)) && !o.force) {
    std::cerr << "save_tool: " << o.file.string() << " exists; give --force to replace it\n";
    return kFailed;
  }
  if (o.resources) game::MasterAccess(world).LoadBuiltInTables();
  game::SaveData save(world);
  save.SetFilePath(o.file);
  if (!save.InitializeData()) return kFailed;  // the reason is logged
  std::cerr << "save_tool: wrote a new game to " << o.file.string() << "\n";
  return 0;
}

}  // namespace save_tool
