#include "tests/battle/ContentMasters.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/data/MasterTables.h"

namespace battle_test {

void PatchContentRows(engine::World& world, const std::string& table, int mst_id,
                      const nlohmann::json& patch) {
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/" + table + ".json");
  nlohmann::json rows = nlohmann::json::parse(in);
  for (auto& r : rows)
    if (r["mst_id"] == mst_id) r.update(patch);
  ASSERT_TRUE(world.State<game::MasterTables>().SetMaster(table, rows.dump()));
}

}  // namespace battle_test
