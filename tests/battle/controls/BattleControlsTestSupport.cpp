#include "tests/battle/controls/BattleControlsTestSupport.h"

#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "game/data/MasterTables.h"

namespace battle_controls_test {

void BattleControlsTest::PatchMaster(const std::string& table, int mst_id, const nlohmann::json& patch) {
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/" + table + ".json");
  nlohmann::json rows = nlohmann::json::parse(in);
  for (auto& r : rows)
    if (r["mst_id"] == mst_id) r.update(patch);
  ASSERT_TRUE(world->State<game::MasterTables>().SetMaster(table, rows.dump()));
}

void BattleControlsTest::StartBattle(int width, int height) {
  input().SetScreenSize(width, height);
  ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*world, 1001));
  ASSERT_TRUE(world->RunUntil([&] { return scene() && scene()->State() == State::CONTROLABLE; }, 600));
}

}  // namespace battle_controls_test
