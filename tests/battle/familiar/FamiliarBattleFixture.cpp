/*
 * Puts extra rows into the master tables and brings a battle to the point where the player has
 * control. Rows are read from the content file, extended and handed to the world's tables, which a
 * test does before StartBattle.
 */
#include "tests/battle/familiar/FamiliarBattleFixture.h"

#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "game/data/MasterTables.h"

namespace familiar_test {

void FamiliarBattle::AddRows(const std::string& table, const nlohmann::json& extra) {
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/" + table + ".json");
  nlohmann::json rows = nlohmann::json::parse(in);
  for (const auto& r : extra) rows.push_back(r);
  ASSERT_TRUE(world->State<game::MasterTables>().SetMaster(table, rows.dump())) << table;
}

void FamiliarBattle::StartBattle() {
  ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*world, 1001));
  // There may be no scene yet in the first frames, so it is tested for null before its state is
  // read.
  ASSERT_TRUE(world->RunUntil(
      [&] { return scene() && scene()->State() == game::Scene_Battle::STATE::CONTROLABLE; }, 600));
  // Tests use the familiar and its animator without checking them, so both are verified here.
  ASSERT_NE(familiar(), nullptr);
  ASSERT_NE(familiar()->anime(), nullptr);
}

nlohmann::json FamiliarBattle::AttackRow(int id, int attacktype, int damage) {
  return {{"id", id},           {"mst_id", id},         {"attacktype", attacktype},
          {"activeFrame", 100}, {"residualFrame", 100}, {"radius", 1.0},
          {"hitInterval", 10},  {"lowest", damage},     {"randomRatio", 0},
          {"spvalue", 1.0},     {"stunRate", 1.0}};
}

}  // namespace familiar_test
