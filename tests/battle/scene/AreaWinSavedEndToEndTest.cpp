#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/battle/pickups/BattleExpOrbFactory.h"
#include "game/battle/pickups/BattleJewelFactory.h"
#include "game/battle/pickups/BattleTreasureBoxFactory.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/data/PlayerItemManager.h"
#include "tests/battle/JsonAssertions.h"
#include "tests/battle/result/ResultTestWorld.h"
#include "tests/support/game/ActAsFamilies.h"
#include "tools/save_tool/SaveDumpInstances.h"

namespace {

using State = game::Scene_Battle::STATE;
using result_test::Mode;
using result_test::TapResultWindow;

constexpr int kArea = 10101;  // limit 180 s; goals: a win, under 300 damage, within 120 s
constexpr int kCard = 4001;
constexpr int kJewelItem = 1001;
constexpr int kOrbItem = 1004;
constexpr int kBoxes[] = {2001, 2002, 2001};

// A table of the built content with `patch` applied to every row.
void PatchEveryRow(engine::World& world, const std::string& table, const nlohmann::json& patch) {
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/" + table + ".json");
  nlohmann::json rows = nlohmann::json::parse(in);
  for (auto& r : rows) r.update(patch);
  ASSERT_TRUE(world.State<game::MasterTables>().SetMaster(table, rows.dump()));
}

int ItemAmount(const nlohmann::json& save, int mst_id) {
  for (const auto& item : save["itemData"]["items_data"])
    if (item["mst_id"] == mst_id) return item["amount"].get<int>();
  return 0;
}

// Area 10101 won with its three goals: its enemies killed through the real
// hit pass, their own drops emptied so that what is gathered is exactly the
// 100 jewels, 33 orbs and three boxes made by the pickup factories, which fly
// to their counters; one card used. The file the result saved, dumped as the
// save tool dumps it by a fresh World, holds every lasting change.
class AreaWinSavedEndToEnd : public result_test::ResultBattle {};

TEST_F(AreaWinSavedEndToEnd, ThreeGoalsPickupsAndACardAreAllInTheSavedFile) {
  PatchEveryRow(*world(), "MstEnemy", {{"exp0", 0}, {"explvmax", 0}, {"jewel0", 0}, {"jewellvmax", 0}});
  ASSERT_TRUE(world()->State<game::MasterTables>().SetMaster("MstEnemyItemDrop", "[]"));
  StartBattle(kArea);
  auto sets = game::PlayerEquipmentManager::GetEquipmentList(*world());
  ASSERT_FALSE(sets.empty());
  game::PlayerItemManager::AddItem(*world(), kCard, 1);
  sets[0].m_BattleItemMstId1 = kCard;
  const int jewels_before = game::PlayerItemManager::TotalJewel(*world());
  const int orbs_before = game::PlayerItemManager::TotalExpOrb(*world());
  std::vector<int> boxes_before;
  for (int item : kBoxes) boxes_before.push_back(game::PlayerItemManager::GetItemAmount(*world(), item));

  engine::Ref<game::Scene_Battle> battle(scene());
  const int familiar_id = player()->TsukaimaObject()->GetMstId();
  game::BattleCardControllerParent* row = game::BattleCardControllerParent::Instance(*world());
  if (row == nullptr)
    row = world()->CreateObject("CardRow")->AddComponent<game::BattleCardControllerParent>();
  row->SetCard(0, kCard, game::PlayerItemManager::ConvertItemToBattleItem(*world(), kCard));
  row->AddUse(0);

  // The pickups start beside the familiar, so their flights are short.
  const engine::Vec3 at = player()->TsukaimaObject()->GetPosition() + engine::Vec3{0.0f, 200.0f, 0.0f};
  game::BattleJewelFactory::Instance(*world())->Create(at, 100);
  game::BattleExpOrbFactory::Instance(*world())->Create(at, 33);
  for (int item : kBoxes)
    ASSERT_NE(game::BattleTreasureBoxFactory::Instance(*world())->Create(at, item), nullptr);

  std::vector<std::int64_t> seen;
  auto mode = Mode::None;
  int medals = -1;
  for (int frame = 0; frame < 200 * 60 && battle; ++frame) {
    if (scene()->State() == State::CONTROLABLE)
      testing_support::ActAsFamilies(
          *world(), seen, [](game::EnemyObject*) { return false; },
          // Its attacks cleared, no enemy can cost the damage goal.
          [](game::EnemyObject* e) { e->bullets.clear(); });
    mode = scene()->ResultMode();
    if (result() != nullptr) medals = result()->Medals();
    TapResultWindow(*world());
    world()->RunFrames(1);
  }
  ASSERT_EQ(mode, Mode::Win);
  EXPECT_EQ(medals, 3);
  EXPECT_EQ(world()->CurrentSceneName(), "Scene_SelectArea");

  testing_support::GameWorld reader;
  const save_tool::DumpResult dump = save_tool::DumpSaveFile(*reader, SavePath());
  ASSERT_TRUE(dump.ok) << dump.error;
  const nlohmann::json save = nlohmann::json::parse(dump.text);

  EXPECT_EQ(ItemAmount(save, kJewelItem), jewels_before + 150);
  EXPECT_EQ(ItemAmount(save, kOrbItem), orbs_before + 49);
  const nlohmann::json* area = nullptr;
  for (const auto& quest : save["questData"]["quests_data"])
    for (const auto& w : quest["worlds_data"])
      for (const auto& a : w["areas_data"])
        if (a["area_id"] == kArea) area = &a;
  ASSERT_NE(area, nullptr);
  EXPECT_EQ((*area)["clear_state"], 5);
  EXPECT_EQ((*area)["jewel_max"], 150);
  EXPECT_EQ((*area)["exp_max"], 49);
  EXPECT_EQ((*area)["play_count"], 1);
  EXPECT_EQ((*area)["win_count"], 1);
  std::vector<int> boxes_after;
  for (int item : kBoxes) boxes_after.push_back(ItemAmount(save, item));
  EXPECT_EQ(boxes_after[0], boxes_before[0] + 2);
  EXPECT_EQ(boxes_after[1], boxes_before[1] + 1);
  EXPECT_EQ(ItemAmount(save, kCard), 0) << "the card is spent";
  EXPECT_EQ(save["playerEquipmentList"]["dataList"][0]["m_BattleItemMstId1"], 0) << "its slot emptied";
  EXPECT_EQ(save["spEnemyLotData"]["lotValue"], 10);
  // Every kill of the battle, by enemy: one entry for each kind of the area's wave rows.
  std::set<int> kinds;
  for (const auto& r : world()->State<game::MasterTables>().Instance<game::MstBattleEnemyTable>().DataList())
    if (r.area_id == kArea) kinds.insert(r.enemy_id);
  EXPECT_GE(kinds.size(), 3u);
  EXPECT_EQ(save["battleData"]["enemyDefeatCountList"].size(), kinds.size()) << dump.text;
  for (const auto& [id, count] : save["battleData"]["enemyDefeatCountList"].items())
    EXPECT_GT(count, 0) << id;
  ASSERT_EQ(save["tsukaimaData"]["userTsukaimas"].size(), 1u);
  EXPECT_EQ(save["tsukaimaData"]["userTsukaimas"][0]["mst_id"], familiar_id);
  EXPECT_EQ(save["tsukaimaData"]["userTsukaimas"][0]["friendly"], 10.0);
  for (const auto& e : world().log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
