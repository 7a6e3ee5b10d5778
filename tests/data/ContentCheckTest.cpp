#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/ContentCheck.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"

namespace game {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Describe(const std::vector<ContentProblem>& problems) {
  std::string out;
  for (const auto& p : problems) out += p.table + " " + p.key + " " + p.field + ": " + p.message + "\n";
  return out;
}

class ContentCheckTest : public ::testing::Test {
 protected:
  ContentCheckTest() {
    log_.SetEcho(false);
    log_.AddSink(&sink_);
  }
  ~ContentCheckTest() override { log_.RemoveSink(&sink_); }

  // Hands every "<table>.json" of a folder to the table of that name.
  void LoadFolder(const fs::path& dir) {
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().extension() != ".json") continue;
      EXPECT_TRUE(tables_.SetMaster(entry.path().stem().string(), ReadText(entry.path()))) << entry.path();
    }
  }
  void LoadDemo() { LoadFolder(fs::path(TEST_CONTENT_DIR) / "master"); }

  engine::MemoryLogSink sink_;
  engine::Log log_;
  MasterTables tables_{log_};
};

template <class F, class... R>
void ForEachTable(F&& f, MstTypeList<R...>) {
  (f.template operator()<R>(), ...);
}

bool HasRow(const MasterTables& tables, std::string_view table, int key) {
  bool found = false;
  ForEachTable(
      [&]<class R>() {
        if (R::kTable == table) found = tables.Get<R>(key) != nullptr;
      },
      AllMasterTables{});
  return found;
}

TEST_F(ContentCheckTest, DemoTablesAllLoadWithRowsAndNoError) {
  LoadDemo();
  EXPECT_EQ(tables_.LoadedCount(), 43);
  ForEachTable([&]<class R>() { EXPECT_FALSE(tables_.Instance<R>().DataList().empty()) << R::kTable; },
               AllMasterTables{});
  EXPECT_EQ(sink_.Errors(), 0);
  EXPECT_EQ(sink_.Warnings(), 0);
}

TEST_F(ContentCheckTest, DemoDataHasNoBrokenReference) {
  LoadDemo();
  const auto problems = CheckContent(tables_);
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

// Ids that the game's code names directly.
struct FixedIds {
  std::string_view table;
  std::vector<int> keys;
};

const FixedIds kFixedIds[] = {
    {"MstItem", {1001, 1002, 1003, 1004, 3001, 4001, 4002, 5000, 7001, 8001, 9001}},
    {"MstBattleItem", {3001, 4001, 4002}},
    {"MstTsukaima", {100}},
    {"MstTsukaimaMagic", {10001, 10011}},
    {"MstBasicMagic", {1001, 2001, 3001}},
    {"MstQuest", {1000, 10000}},
    {"MstWorld", {1000}},
    {"MstArea", {1001, 2001, 10105, 10510}},
    {"MstEnemy", {1010,   1020,   1050,   1070,   1090,   1110,   2020,   3010,   3020,
                  3060,   5020,   100122, 100123, 100124, 100125, 100152, 100153, 100155,
                  100156, 100157, 101122, 101123, 101124, 101125, 101126, 101127, 101128}},
    {"MstAttack",
     {1000,   2000,   3000,   4000,   4001,   23001,  111010, 111020, 200100, 100011, 101050, 101051, 101061,
      101081, 101091, 101092, 102031, 102032, 102034, 103011, 103051, 104021, 104031, 105031, 105041, 105042,
      105043, 105044, 105045, 106011, 106031, 107021, 107022, 117020, 120100, 120101, 120102, 120103, 120104,
      120105, 120106, 120107, 120108, 120109, 120110, 120111, 120200, 120201, 120202, 120203, 120204, 120206,
      120207, 120209, 120300, 120301, 120302, 120303, 120304, 120400, 120401, 120402, 120403, 120404, 120405,
      120406, 120407, 120408, 120409, 120410, 120411, 120500, 120501, 120502, 120600, 120601, 120602, 120701,
      120702, 120703, 120704, 120705, 120706, 121300, 121302, 121306, 121307}},
    {"MstSound",
     {4,    7,    8,    11,   12,   13,   14,   15,   16,   19,   1004, 1005, 1006, 1007, 1008, 1009, 1010,
      1011, 1012, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1025, 1026, 1029, 1030, 1033, 1035, 1039, 1047,
      1048, 1050, 1051, 1052, 1054, 1055, 1056, 1057, 1059, 1060, 1061, 1062, 1063, 1064, 1065, 1066, 1067,
      1079, 1091, 1100, 1101, 1102, 1103, 1104, 1106, 1110, 1111, 1112, 1113, 1114, 1115, 1116, 1117, 1118,
      1119, 1120, 1121, 1122, 1123, 1124, 1125, 1126, 1127, 1128, 1129, 1130, 1131, 1135, 1136, 1137, 1138,
      1139, 1140, 1141, 1142, 1143, 1144, 1146, 1147, 1148, 1149, 1150, 1153, 1154, 1155, 1156, 1157, 1158,
      1159, 1160, 1161, 1162, 1163, 1164, 1165, 1166, 1168, 1169, 1170, 1171, 1172, 1173, 1174, 1175, 1176,
      1177, 1178, 1179, 1181, 1182, 1183, 1184, 1185, 1186, 1187, 1188, 1189, 1190, 1191, 1192, 1193, 1194,
      1195, 1196, 1197, 1198, 1199, 1200, 1201, 1202, 1203, 1204}},
    {"MstCommonMessage",
     {110,     600,     601,     602,     603,     604,     610,     620,     1000,    1001,    1002,
      1003,    10001,   10002,   10003,   10004,   10011,   10012,   10013,   10014,   10021,   10022,
      10023,   10024,   22001,   22002,   22003,   22004,   22011,   22012,   22013,   22014,   32011,
      32012,   32013,   100021,  100022,  100023,  100024,  100031,  100032,  100033,  100041,  100042,
      100043,  100051,  100052,  100053,  100071,  100072,  100073,  100081,  100082,  100083,  100084,
      100091,  100092,  100093,  100101,  100102,  100103,  100111,  100112,  100113,  1101080, 1101081,
      1101082, 1101090, 1101091, 1120702, 1120703, 1120704, 1120705, 1200001, 1200002, 1200011, 1200012}},
};

TEST_F(ContentCheckTest, DemoDataHoldsEveryIdTheCodeNames) {
  LoadDemo();
  for (const FixedIds& c : kFixedIds)
    for (int key : c.keys) EXPECT_TRUE(HasRow(tables_, c.table, key)) << c.table << " " << key;
}

TEST_F(ContentCheckTest, DemoDataHasALevelZeroRowForEverySummonerParameter) {
  LoadDemo();
  for (auto type :
       {SummonerLvType::BattleCardHold, SummonerLvType::TsukaimaLvCap, SummonerLvType::ShieldCoolTimeCut,
        SummonerLvType::MagicCoolTimeCut, SummonerLvType::ArrowUsablleTime}) {
    bool found = false;
    for (const auto& r : tables_.Instance<MstLvupSummoner>().DataList()) found |= r.type == type && r.lv == 0;
    EXPECT_TRUE(found) << "summoner type " << static_cast<int>(type);
  }
}

TEST_F(ContentCheckTest, DemoFamiliarFindsItsDefenceRowByIntegerRank) {
  LoadDemo();
  const MstTsukaima* tower = tables_.Get<MstTsukaima>(100);
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(tower->pdefrank, 3);
  const MstDefTable* def = tables_.Get<MstDefTable>(tower->pdefrank);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->id, 3.0f);
}

TEST_F(ContentCheckTest, FixtureReportsExactlyItsBrokenReference) {
  LoadFolder(fs::path(TEST_FIXTURE_DIR) / "content_broken");
  ASSERT_EQ(sink_.Errors(), 0);
  const auto problems = CheckContent(tables_);
  ASSERT_EQ(problems.size(), 1u) << Describe(problems);
  EXPECT_EQ(problems[0].table, "MstBattleEnemyTable");
  EXPECT_EQ(problems[0].key, "1010103");
  EXPECT_EQ(problems[0].field, "enemy_id");
  EXPECT_NE(problems[0].message.find("1025"), std::string::npos) << problems[0].message;
}

// Small hand-made tables and what the check says about them.
struct RuleCase {
  std::string_view name;
  std::vector<std::pair<std::string_view, std::string_view>> tables;
  std::vector<std::string> expected;  // "table key field" of each problem, in order
};

const RuleCase kRules[] = {
    {"zero attack slot means none",
     {{"MstTsukaimaMagic",
       R"([{"mst_id": 10011, "item_mst_id": 11011, "tsukaima_mst_id": 100, "attack_id1": 7, "attack_id2": 0}])"},
      {"MstAttack", R"([{"mst_id": 7}])"},
      {"MstItem", R"([{"mst_id": 11011}])"}},
     {}},
    {"attack slot naming no attack",
     {{"MstTsukaimaMagic",
       R"([{"mst_id": 10011, "item_mst_id": 11011, "tsukaima_mst_id": 100, "attack_id1": 7, "attack_id2": 8}])"},
      {"MstAttack", R"([{"mst_id": 7}])"}},
     {"MstTsukaimaMagic 10011 attack_id2"}},
    {"references into a table that is not loaded are not judged",
     {{"MstArea", R"([{"mst_id": 10101, "worldId": 10100, "bgm": 5}])"}},
     {}},
    {"battle item id differs from its item id",
     {{"MstBattleItem", R"([{"mst_id": 4001, "type": 1, "bullet_id": 24001, "item_id": 4009}])"},
      {"MstItem", R"([{"mst_id": 4009}])"},
      {"MstAttack", R"([{"mst_id": 24001}])"}},
     {"MstBattleItem 4001 item_id"}},
    {"equip card's buff row belongs to the card's group",
     {{"MstBattleItem", R"([{"mst_id": 4006, "type": 3, "item_id": 4006, "buff_id": 4006},
                           {"mst_id": 4007, "type": 3, "item_id": 4007, "buff_id": 9000},
                           {"mst_id": 4008, "type": 3, "item_id": 4008, "buff_id": 0}])"},
      {"MstBuffDebuff", R"([{"mst_id": 4006, "group_id": 4006}, {"mst_id": 9000, "group_id": 9000}])"}},
     {"MstBattleItem 4007 buff_id", "MstBattleItem 4008 buff_id"}},
    {"buff group of an attack and an unknown 'any' target",
     {{"MstAttack", R"([{"mst_id": 1, "buf_group_id": 4006, "targetMstId": -1},
                       {"mst_id": 2, "buf_group_id": 4016, "targetMstId": 100},
                       {"mst_id": 3, "targetMstId": 555}])"},
      {"MstBuffDebuff", R"([{"mst_id": 1, "group_id": 4006}])"},
      {"MstTsukaima", R"([{"mst_id": 100}])"},
      {"MstEnemy", R"([{"mst_id": 1010}])"}},
     {"MstAttack 2 buf_group_id", "MstAttack 3 targetMstId"}},
    {"shop row selling a pack or naming a missing area",
     {{"MstShopLineup", R"([{"mst_id": 1, "item_id": 90001, "payment_item_id": 1001},
                           {"mst_id": 2, "item_id": 4001, "condition": 2, "conditionValue": 10199}])"},
      {"MstShopItemPack", R"([{"mst_id": 1, "pack_id": 90001, "item_id": 4001}])"},
      {"MstItem", R"([{"mst_id": 1001}, {"mst_id": 4001}])"},
      {"MstArea", R"([{"mst_id": 10101}])"}},
     {"MstShopLineup 2 conditionValue"}},
    {"a shop talk with a reward is forced",
     {{"MstShopTalkGroup", R"([{"mst_id": 110, "reward_group_id": 6, "force": true},
                              {"mst_id": 111, "reward_group_id": 6, "force": false},
                              {"mst_id": 112, "reward_group_id": 0, "force": false}])"},
      {"MstReward", R"([{"mst_id": 10, "group_id": 6, "item_id": 1001}])"}},
     {"MstShopTalkGroup 111 force"}},
    {"talk rows name their group and their sounds",
     {{"MstEventTalkGroup",
       R"([{"mst_id": 2001, "fireCondition": 4, "conditionParam": 300, "reward_group_id": 9}])"},
      {"MstEventTalk", R"([{"mst_id": 1, "group_id": 2001, "command": 14, "param1": 17},
                         {"mst_id": 2, "group_id": 2002, "command": 9, "param1": 17}])"},
      {"MstSound", R"([{"mst_id": 4}])"},
      {"MstTsukaima", R"([{"mst_id": 100}])"},
      {"MstReward", R"([{"mst_id": 1, "group_id": 1, "item_id": 1001}])"}},
     {"MstEventTalkGroup 2001 conditionParam", "MstEventTalkGroup 2001 reward_group_id",
      "MstEventTalk 1 param1", "MstEventTalk 2 group_id"}},
    {"a level below the highest familiar cap without its cost row, and costs of no material kind",
     {{"MstLvupSummoner", R"([{"id": 1, "mst_id": 200, "type": 2, "lv": 0, "param": 3},
                             {"id": 2, "mst_id": 201, "type": 2, "lv": 1, "param": 5},
                             {"id": 3, "mst_id": 100, "type": 1, "lv": 0, "param": 9}])"},
      {"MstLvupMaterial", R"([{"id": 0, "material": 0, "amount": 0}, {"id": 1, "material": 1, "amount": 1},
                             {"id": 2, "material": 0, "amount": 2}, {"id": 4, "material": 5, "amount": 1}])"}},
     {"MstLvupSummoner 201 param", "MstLvupMaterial 2 material", "MstLvupMaterial 4 material"}},
    {"every level below the highest familiar cap has its cost row",
     {{"MstLvupSummoner", R"([{"id": 1, "mst_id": 200, "type": 2, "lv": 0, "param": 2},
                             {"id": 2, "mst_id": 100, "type": 1, "lv": 0, "param": 9}])"},
      {"MstLvupMaterial",
       R"([{"id": 0, "material": 0, "amount": 0}, {"id": 1, "material": 4, "amount": 1}])"}},
     {}},
};

TEST_F(ContentCheckTest, RulesOnSmallTables) {
  for (const RuleCase& c : kRules) {
    SCOPED_TRACE(std::string(c.name));
    engine::Log log;
    log.SetEcho(false);
    MasterTables tables(log);
    for (const auto& [name, json] : c.tables) ASSERT_TRUE(tables.SetMaster(name, json)) << name;
    std::vector<std::string> got;
    for (const auto& p : CheckContent(tables)) got.push_back(p.table + " " + p.key + " " + p.field);
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
}  // namespace game
