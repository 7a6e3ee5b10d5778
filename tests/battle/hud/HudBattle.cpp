#include "tests/battle/hud/HudBattle.h"

#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "tests/support/game/HoldWaves.h"

namespace hud_test {

void HudBattle::PatchArea(int area_id, const nlohmann::json& patch) {
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/MstArea.json");
  nlohmann::json rows = nlohmann::json::parse(in);
  for (auto& r : rows)
    if (r["mst_id"] == area_id) r.update(patch);
  ASSERT_TRUE(world->State<game::MasterTables>().SetMaster("MstArea", rows.dump()));
}

void HudBattle::SetMaster(const char* table, const nlohmann::json& rows) {
  ASSERT_TRUE(world->State<game::MasterTables>().SetMaster(table, rows.dump()));
}

void HudBattle::Enter(int area_id, bool tutorial) {
  testing_support::HoldWaves(*world, area_id);
  if (tutorial)
    ASSERT_TRUE(game::Scene_BattleDirectStart::RequestTutorialBattle(*world));
  else
    ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*world, area_id));
  ASSERT_TRUE(world->RunUntil([&] { return scene() && scene()->State() == State::CONTROLABLE; }, 600))
      << "state " << (scene() ? static_cast<int>(scene()->State()) : -1);
}

}  // namespace hud_test
