#include "tests/data/SaveFileWorldSetup.h"

#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/SaveCipher.h"

namespace game::save_file_test {

bool PrepareSaveWorld(engine::World& world) {
  world.settings().Set(SaveCipher::kKeyPhraseSetting, kKeyPhrase);
  world.settings().Set(SaveCipher::kIvPhraseSetting, kIvPhrase);
  return world.State<MasterTables>().SetMaster(
      "MstItem",
      R"([{"mst_id":7001,"maxamount":99},{"mst_id":8001,"maxamount":99},{"mst_id":9001,"maxamount":99}])");
}

}  // namespace game::save_file_test
