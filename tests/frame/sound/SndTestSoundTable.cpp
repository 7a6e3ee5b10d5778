#include "engine/core/World.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "tests/frame/sound/SndTestSupport.h"

namespace snd_test {

void WriteSoundTable(engine::World& world) {
  world.State<game::MasterTables>().SetMaster("MstSound", R"([
      {"id": 1, "mst_id": 1, "filename": "bgm_test"},
      {"id": 2, "mst_id": 1006, "filename": "se_a"},
      {"id": 3, "mst_id": 1007, "filename": "se_b"},
      {"id": 4, "mst_id": 1050, "filename": "bgm_05_meadow"},
      {"id": 5, "mst_id": 1099, "filename": "nowhere"}])");
}

}  // namespace snd_test
