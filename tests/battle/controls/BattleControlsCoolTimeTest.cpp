#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"
#include "tests/battle/controls/BattleControlsTestSupport.h"

namespace {

using namespace battle_controls_test;

// ---- Player controller ---------------------------------------------------------

TEST_F(BattleControlsTest, CoolTimesInSinglePrecision) {
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/MstLvupSummoner.json");
  nlohmann::json rows = nlohmann::json::parse(in);
  rows.push_back({{"id", 900}, {"mst_id", 900}, {"type", 4}, {"lv", 9}, {"param", 20}});
  ASSERT_TRUE(world->State<game::MasterTables>().SetMaster("MstLvupSummoner", rows.dump()));
  StartBattle();
  game::PlayerEquipment set;
  set.m_MagicMstId = 10011;  // cool_time 30
  struct Case {
    int level;
    int frames;
  };
  for (const Case c : {Case{0, 1800}, Case{9, 1151}}) {
    game::SummonerData summoner;
    summoner.levelMagicCoolTimeCut = c.level;
    player()->Init(0, 0, true, summoner);
    player()->InitEquips(&set);
    EXPECT_EQ(player()->GetMagicCoolTimeFrame(), c.frames) << c.level;
  }
  EXPECT_EQ(player()->GetShieldRecoveryFrame(), 600);  // charge_max 10, no cut
}

}  // namespace
