#include "tests/battle/skills/SkillBattleFixture.h"

#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "game/data/MasterTables.h"
#include "tests/support/game/HoldWaves.h"

namespace skills_test {

void SkillBattle::SetUp() {
  ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world));
  testing_support::HoldWaves(*world, 1001);
  ASSERT_TRUE(game::Scene_BattleDirectStart::Prepare(*world, 1001));
}

void SkillBattle::AddRows(const std::string& table, const nlohmann::json& extra) {
  nlohmann::json& added = added_[table];
  for (const auto& r : extra) added.push_back(r);
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/" + table + ".json");
  nlohmann::json rows = nlohmann::json::parse(in);
  for (const auto& r : added) rows.push_back(r);
  ASSERT_TRUE(world->State<game::MasterTables>().SetMaster(table, rows.dump())) << table;
}

void SkillBattle::Loadout(const std::function<void(game::PlayerEquipment&, game::SaveData&)>& edit) {
  game::SaveData& save = world->State<game::GlobalData>().SaveData;
  game::PlayerEquipment* set = game::PlayerEquipmentManager::GetNowEquipment(*world);
  ASSERT_NE(set, nullptr);
  edit(*set, save);
  ASSERT_TRUE(save.Save());
}

void SkillBattle::StartBattle() {
  ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*world, 1001));
  ASSERT_TRUE(world->RunUntil([&] { return scene() && scene()->State() == State::CONTROLABLE; }, 600));
  ASSERT_NE(familiar(), nullptr);
  ASSERT_TRUE(RunUntil([&] { return familiar()->State() == FamiliarState::CONTROLABLE; }, 5));
}

}  // namespace skills_test
