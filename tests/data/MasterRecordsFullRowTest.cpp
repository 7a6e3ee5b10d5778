#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"
#include "tests/data/MasterRecordsTestSupport.h"

namespace game {
namespace {

using namespace master_records_test;

// A row with every member set, as a table file holds it, and what must read back.
struct FullRowCase {
  std::string_view table;
  std::string_view json;
  std::function<void(const MasterTables&)> expect;
};

const FullRowCase kFullRows[] = {
    {"MstBattleEnemyTable",  // keyed by an int mst_id
     R"([{"id": 7, "mst_id": 1010104, "area_id": 10101, "timing": 12.5, "enemy_id": 1020, "bosstype": 1,
          "lv_vital": 3, "lv_atk": 4, "lv_def": 5, "create_length": 6, "interval": 1.25, "pos_x": -2, "pos_y": 4,
          "bgm": 6, "condition": 1}])",
     [](const MasterTables& t) {
       const MstBattleEnemyTable* r = t.Get<MstBattleEnemyTable>(1010104);
       ASSERT_NE(r, nullptr);
       EXPECT_EQ(r->id, 7);
       EXPECT_EQ(r->mst_id, 1010104);
       EXPECT_EQ(r->area_id, 10101);
       EXPECT_FLOAT_EQ(r->timing, 12.5f);
       EXPECT_EQ(r->enemy_id, 1020);
       EXPECT_EQ(r->bosstype, BossType::NormalBoss);
       EXPECT_EQ(r->lv_vital, 3);
       EXPECT_EQ(r->lv_atk, 4);
       EXPECT_EQ(r->lv_def, 5);
       EXPECT_EQ(r->create_length, 6);
       EXPECT_FLOAT_EQ(r->interval, 1.25f);
       EXPECT_EQ(r->pos_x, -2);
       EXPECT_EQ(r->pos_y, 4);
       EXPECT_EQ(r->bgm, 6);
       EXPECT_EQ(r->condition, BattleEnemyCreateCondition::AllDefeat);
     }},
    {"MstDefTable",  // keyed by a real number, found by the familiar's integer rank
     R"([{"id": 2.0, "min": 8.0, "max": 120.0}, {"id": 3.0, "min": 12.5, "max": 180.25}])",
     [](const MasterTables& t) {
       const MstDefTable* r = t.Get<MstDefTable>(3);
       ASSERT_NE(r, nullptr);
       EXPECT_EQ(r->id, 3.0f);
       EXPECT_FLOAT_EQ(r->min, 12.5f);
       EXPECT_FLOAT_EQ(r->max, 180.25f);
       EXPECT_EQ(t.Get<MstDefTable>(2.5f), nullptr);
     }},
    {"MstSpeciesDamage",  // keyed by an enumeration, stored as "typename"
     R"([{"id": 5, "name": "Scale", "typename": 4, "sword": 0.5, "arrow": 0.75, "fire": 1.25, "ice": 1.5,
          "plant": 1.75, "water": 2.0, "thunder": 2.25, "ground": 2.5}])",
     [](const MasterTables& t) {
       const MstSpeciesDamage* r = t.Get<MstSpeciesDamage>(SpeciesType::Scale);
       ASSERT_NE(r, nullptr);
       EXPECT_EQ(r->id, 5);
       EXPECT_EQ(r->name, "Scale");
       EXPECT_EQ(r->type_name, SpeciesType::Scale);
       // Stored column order is not the order of the element values.
       EXPECT_FLOAT_EQ(r->sword, 0.5f);
       EXPECT_FLOAT_EQ(r->arrow, 0.75f);
       EXPECT_FLOAT_EQ(r->fire, 1.25f);
       EXPECT_FLOAT_EQ(r->ice, 1.5f);
       EXPECT_FLOAT_EQ(r->plant, 1.75f);
       EXPECT_FLOAT_EQ(r->water, 2.0f);
       EXPECT_FLOAT_EQ(r->thunder, 2.25f);
       EXPECT_FLOAT_EQ(r->ground, 2.5f);
       EXPECT_EQ(t.Get<MstSpeciesDamage>(SpeciesType::Wing), nullptr);
     }},
    {"MstBattleTalk",  // keyed by id
     R"([{"id": 101, "group_id": 1, "command": 9, "param1": 11, "param2": 1, "param3": 12, "param4": 30,
          "text": "Knight: None shall pass.", "finishWait": 1}])",
     [](const MasterTables& t) {
       const MstBattleTalk* r = t.Get<MstBattleTalk>(101);
       ASSERT_NE(r, nullptr);
       EXPECT_EQ(r->id, 101);
       EXPECT_EQ(r->group_id, 1);
       EXPECT_EQ(r->command, EventTalkCommand::Talk);
       EXPECT_EQ(r->param1, 11);
       EXPECT_EQ(r->param2, 1);
       EXPECT_EQ(r->param3, 12);
       EXPECT_EQ(r->param4, 30);
       EXPECT_EQ(r->text, "Knight: None shall pass.");
       EXPECT_EQ(r->finishWait, 1);
     }},
    {"MstBuffDebuff",  // a negative duration lasts for the rest of the battle and stays negative
     R"([{"id": 1, "mst_id": 4006, "group_id": 4006, "name": "Power charm", "type": 1, "calcType": 2,
          "paramType": 3, "efficient": 1.2, "bullet_mst_id": 24009, "bullet_interval": 60, "activeFrame": -1}])",
     [](const MasterTables& t) {
       const MstBuffDebuff* r = t.Get<MstBuffDebuff>(4006);
       ASSERT_NE(r, nullptr);
       EXPECT_EQ(r->group_id, 4006);
       EXPECT_EQ(r->name, "Power charm");
       EXPECT_EQ(r->type, BuffType::Buff);
       EXPECT_EQ(r->calcType, BuffCalcType::Multiply);
       EXPECT_EQ(r->paramType, BuffParamType::PhAttackValue);
       EXPECT_FLOAT_EQ(r->efficient, 1.2f);
       EXPECT_EQ(r->bullet_mst_id, 24009);
       EXPECT_EQ(r->bullet_interval, 60);
       EXPECT_EQ(r->activeFrame, -1);
     }},
    {"MstTsukaimaMagic",  // a magic with one attack: the second slot reads as 0, "none"
     R"([{"id": 2, "mst_id": 10011, "item_mst_id": 11011, "tsukaima_mst_id": 100, "category": 2,
          "direction_type": 2, "attack_id1": 200101, "attack_num1": 3, "attack_id2": 0, "attack_num2": 0,
          "cool_time": 30.0}])",
     [](const MasterTables& t) {
       const MstTsukaimaMagic* r = t.Get<MstTsukaimaMagic>(10011);
       ASSERT_NE(r, nullptr);
       EXPECT_EQ(r->category, SkillCategory::Magic);
       EXPECT_EQ(r->direction_type, DirectionType::Cutin);
       EXPECT_EQ(r->attack_id1, 200101);
       EXPECT_EQ(r->attack_num1, 3);
       EXPECT_EQ(r->attack_id2, 0);
       EXPECT_EQ(r->attack_num2, 0);
       EXPECT_EQ(r->attack_id3, 0);
       EXPECT_EQ(r->attack_id4, 0);
       EXPECT_FLOAT_EQ(r->cool_time, 30.0f);
     }},
};

TEST_F(MasterRecordsTest, FullRowReadsBackFieldByField) {
  for (const FullRowCase& c : kFullRows) {
    SCOPED_TRACE(std::string(c.table));
    ASSERT_TRUE(tables_.SetMaster(c.table, c.json));
    c.expect(tables_);
  }
  EXPECT_EQ(sink_.Errors(), 0);
}

}  // namespace
}  // namespace game
