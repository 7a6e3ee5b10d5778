#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "game/data/MasterTables.h"
#include "tests/battle/scene/SceneBattleTestSupport.h"

namespace scene_battle_test {

void SceneBattleTest::PatchArea(int area_id, const nlohmann::json& patch) {
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/MstArea.json");
  nlohmann::json rows = nlohmann::json::parse(in);
  for (auto& r : rows)
    if (r["mst_id"] == area_id) r.update(patch);
  ASSERT_TRUE(world->State<game::MasterTables>().SetMaster("MstArea", rows.dump()));
}

}  // namespace scene_battle_test
