#include "tests/support/game/HoldWaves.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"

namespace testing_support {

void HoldWaves(engine::World& world, int area_id) {
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/MstBattleEnemyTable.json");
  nlohmann::json rows = nlohmann::json::parse(in);
  for (auto& r : rows)
    if (r["area_id"] == area_id) r["timing"] = 9999.0;
  ASSERT_TRUE(world.State<game::MasterTables>().SetMaster("MstBattleEnemyTable", rows.dump()));
}

}  // namespace testing_support
