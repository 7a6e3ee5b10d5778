/*
 * Finds a master row by its id in the world's MasterTables state, with one typed lookup per
 * function, so callers need only the world.
 */
#include "game/battle/controls/ControlMasters.h"

#include "engine/core/World.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"

namespace game {

const MstBasicMagic* ControlMasters::BasicMagic(engine::World& world, int mst_id) {
  return world.State<MasterTables>().Get<MstBasicMagic>(mst_id);
}

const MstTsukaimaMagic* ControlMasters::TsukaimaMagic(engine::World& world, int mst_id) {
  return world.State<MasterTables>().Get<MstTsukaimaMagic>(mst_id);
}

}  // namespace game
