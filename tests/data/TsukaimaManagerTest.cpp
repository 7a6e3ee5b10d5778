#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/platform/Analytics.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/ParamCurve.h"
#include "game/data/ParamGetter.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/TsukaimaManager.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using Events = testing_support::AnalyticsEvents;
using testing_support::RecordingAnalytics;

// A curve that is this value everywhere.
engine::Curve Flat(float v) { return engine::Curve({{0.0f, v, 0.0f, 0.0f}}); }

// Familiar 100 pays 20 orbs per step (10 + (30 - 10) * 0.5); familiar 200's
// steps cost no orbs. Level 0's row names one Normal material (2001), which
// is never taken since the row's key is 0; level 1 takes two SelfType
// (2101), level 2 none (amount 0), level 3 one Normal2 (2002); level 4 has
// no row.
class TsukaimaManagerTest : public ::testing::Test {
 protected:
  TsukaimaManagerTest() {
    engine::Analytics::Replace(*w, std::make_unique<RecordingAnalytics>(events));
    Load("MstItem", R"([{"mst_id": 1004, "maxamount": 99999999}, {"mst_id": 2001, "maxamount": 999},
                        {"mst_id": 2002, "maxamount": 999}, {"mst_id": 2101, "maxamount": 999},
                        {"mst_id": 11011, "maxamount": 1}, {"mst_id": 4006, "maxamount": 99},
                        {"mst_id": 4007, "maxamount": 99}])");
    Load("MstTsukaima", R"([
      {"mst_id": 100, "hprank": 1, "gprank": 1, "patkrank": 1, "matkrank": 2, "pdefrank": 1, "mdefrank": 2,
       "exprank": 1, "default_magic": 10011, "material_normal1": 2001, "material_normal2": 2002,
       "material_type1": 2101, "material_type2": 0, "original_item_id": 5000},
      {"mst_id": 200, "exprank": 2, "default_magic": 10011, "material_normal1": 2001, "original_item_id": 5200},
      {"mst_id": 300, "exprank": 9, "default_magic": 10011}])");
    Load("MstTsukaimaMagic",
         R"([{"mst_id": 10011, "item_mst_id": 11011, "tsukaima_mst_id": 100, "category": 2}])");
    Load("MstTsukaimaHP", R"([{"id": 1, "min": 600, "max": 6000}])");
    Load("MstTsukaimaSHP", R"([{"id": 1, "min": 100, "max": 1000}])");
    Load("MstAtkTable", R"([{"id": 1, "min": 40, "max": 400}, {"id": 2, "min": 35, "max": 380}])");
    Load("MstDefTable", R"([{"id": 1.0, "min": 10.0, "max": 150.0}, {"id": 2.0, "min": 8.0, "max": 120.0}])");
    Load("MstLvupExp", R"([{"id": 1, "min": 10, "max": 30}, {"id": 2, "min": 0, "max": 0}])");
    Load("MstLvupMaterial", R"([{"id": 0, "material": 1, "amount": 1}, {"id": 1, "material": 2, "amount": 2},
                                {"id": 2, "material": 1, "amount": 0}, {"id": 3, "material": 3, "amount": 1}])");
    Load("MstBattleItem", R"([{"mst_id": 4006, "item_id": 4006, "buff_id": 4006},
                              {"mst_id": 4007, "item_id": 4007, "buff_id": 4007}])");
    Load("MstBuffDebuff", R"([{"mst_id": 4006, "calcType": 1, "paramType": 3, "efficient": 20.0},
                              {"mst_id": 4007, "calcType": 2, "paramType": 3, "efficient": 1.5}])");
    curves = w->CreateObject("ParamCurve")->AddComponent<ParamCurve>();
    for (engine::Curve* c : {&curves->curve_param_hp, &curves->curve_param_sp, &curves->curve_param_attack,
                             &curves->curve_param_def, &curves->curve_exp})
      *c = Flat(0.5f);
  }

  void Load(std::string_view table, std::string_view json) {
    ASSERT_TRUE(w->State<MasterTables>().SetMaster(table, json)) << table;
  }
  SaveData& save() { return w->State<GlobalData>().SaveData; }
  void Hold(int id, int amount) { save().itemData.AddItem(*w, id, amount); }
  int Held(int id) {
    const ItemCoreData* e = save().itemData.SearchItem(id);
    return e ? e->amount : -1;
  }
  UserTsukaima& Own(int id, int vital = 0, int attack = 0, int defense = 0) {
    save().tsukaimaData.AddTsukaima(*w, id);
    if (TsukaimaManager::GetUserTsukaima(*w, id) == nullptr)
      EnsureList(save().tsukaimaData.userTsukaimas).push_back(UserTsukaima{id});
    UserTsukaima& t = *TsukaimaManager::GetUserTsukaima(*w, id);
    t.level_vital = vital;
    t.level_attack = attack;
    t.level_defense = defense;
    t.level = vital + attack + defense;
    events.clear();
    return t;
  }
  std::vector<std::pair<std::string, std::string>> Consumed() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, pairs] : events)
      if (name == "item_consume") out.push_back(pairs.at(0));
    return out;
  }

  testing_support::TestWorld w;
  ParamCurve* curves = nullptr;
  Events events;
};

TEST_F(TsukaimaManagerTest, VitalityRaiseFromZeroToThreePaysThreeStepsMaterialBeforeOrbs) {
  Own(100);
  Hold(2001, 5);
  Hold(2101, 5);
  Hold(1004, 100);
  ASSERT_TRUE(TsukaimaManager::LevelUp(*w, 100, 3, 0, 0));
  using P = std::pair<std::string, std::string>;
  EXPECT_EQ(
      Consumed(),
      (std::vector<P>{{"item_1004", "20"}, {"item_2101", "2"}, {"item_1004", "20"}, {"item_1004", "20"}}));
  EXPECT_EQ(Held(2001), 5) << "the row of key 0 takes no material";
  EXPECT_EQ(Held(2101), 3);
  EXPECT_EQ(Held(1004), 40);
  const UserTsukaima* t = TsukaimaManager::GetUserTsukaima(*w, 100);
  EXPECT_EQ(t->level_vital, 3);
  EXPECT_EQ(t->level, 3);
  EXPECT_EQ(events.back().first, "tsukaima_levelup_000100");
}

// A level-up that cannot pay every step takes nothing and changes no level.
TEST_F(TsukaimaManagerTest, ShortPaymentAnywhereTakesNothingAndChangesNoLevel) {
  struct Case {
    const char* what;
    int vital, attack, defense;  // targets from 0/0/0
    int normal, self_type, normal2, orbs;
  };
  const Case cases[] = {
      {"too few orbs for the second of three steps", 3, 0, 0, 5, 5, 5, 30},
      {"material of the fourth step missing", 0, 0, 4, 5, 5, 0, 100},
      {"vitality affordable, attack's orbs short", 1, 2, 0, 5, 5, 5, 50},
      {"each stat's material affordable alone, not together", 2, 2, 0, 0, 3, 0, 100},
      {"each stat's orbs affordable alone, not together", 0, 2, 2, 0, 4, 0, 79},
      {"a level without a material row", 5, 0, 0, 9, 9, 9, 999},
  };
  for (const Case& c : cases) {
    save().itemData = ItemData{};
    save().tsukaimaData = TsukaimaData{};
    Own(100);
    Hold(2001, c.normal);
    Hold(2101, c.self_type);
    Hold(2002, c.normal2);
    Hold(1004, c.orbs);
    const ItemData before = save().itemData;
    events.clear();
    EXPECT_FALSE(TsukaimaManager::LevelUp(*w, 100, c.vital, c.attack, c.defense)) << c.what;
    EXPECT_EQ(save().itemData, before) << c.what;
    EXPECT_TRUE(events.empty()) << c.what;
    const UserTsukaima* t = TsukaimaManager::GetUserTsukaima(*w, 100);
    EXPECT_EQ(t->level_vital + t->level_attack + t->level_defense + t->level, 0) << c.what;
  }
}

TEST_F(TsukaimaManagerTest, ZeroCostStepSucceedsWithNothingHeld) {
  Own(200);
  // Level 2's row takes no material and familiar 200's steps cost 0 orbs.
  TsukaimaManager::GetUserTsukaima(*w, 200)->level_attack = 2;
  EXPECT_TRUE(TsukaimaManager::LevelUp(*w, 200, 0, 3, 0));
  EXPECT_EQ(TsukaimaManager::GetUserTsukaima(*w, 200)->level_attack, 3);
  EXPECT_EQ(Held(1004), -1) << "no orb entry is made";
}

TEST_F(TsukaimaManagerTest, UnchangedOrLowerTargetsCostNothingAndAreStored) {
  Own(100, 2, 2, 1);
  EXPECT_TRUE(TsukaimaManager::LevelUp(*w, 100, 2, 1, 1));
  const UserTsukaima* t = TsukaimaManager::GetUserTsukaima(*w, 100);
  EXPECT_EQ(t->level_attack, 1);
  EXPECT_EQ(t->level, 4);
  EXPECT_TRUE(Consumed().empty());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].first, "tsukaima_levelup_000100");
  EXPECT_FALSE(TsukaimaManager::LevelUp(*w, 300, 0, 0, 0)) << "not owned";
}

TEST_F(TsukaimaManagerTest, CurveValueOutsideZeroToOneIsHeldToTheRowsEnds) {
  UserTsukaima& t = Own(100, 40, 40, 40);
  struct Case {
    float curve;
    int hp, sp, patk, matk;
    float pdef, mdef;
  };
  for (const Case& c :
       {Case{1.5f, 6000, 1000, 400, 380, 150.0f, 120.0f}, Case{-0.5f, 600, 100, 40, 35, 10.0f, 8.0f},
        Case{0.5f, 3300, 550, 220, 207, 80.0f, 64.0f}}) {
    for (engine::Curve* k : {&curves->curve_param_hp, &curves->curve_param_sp, &curves->curve_param_attack,
                             &curves->curve_param_def})
      *k = Flat(c.curve);
    EXPECT_EQ(TsukaimaManager::GetMaxHP(*w, &t), c.hp) << c.curve;
    EXPECT_EQ(TsukaimaManager::GetMaxSP(*w, &t), c.sp) << c.curve;
    EXPECT_EQ(TsukaimaManager::GetMaxPAtk(*w, &t), c.patk) << c.curve;
    EXPECT_EQ(TsukaimaManager::GetMaxMAtk(*w, &t), c.matk) << c.curve;
    EXPECT_EQ(TsukaimaManager::GetMaxPDef(*w, &t), c.pdef) << c.curve;
    EXPECT_EQ(TsukaimaManager::GetMaxMDef(*w, &t), c.mdef) << c.curve;
  }
  EXPECT_EQ(TsukaimaManager::GetMaxHP(*w, nullptr), 0);
  UserTsukaima unknown{999};
  EXPECT_EQ(TsukaimaManager::GetMaxPDef(*w, &unknown), 0.0f);
}

TEST_F(TsukaimaManagerTest, CurveIsReadAtLevelOverAHundredAndTheValueTruncated) {
  // A straight line 0 -> 1 read at 0.37 gives 600 + 5400 * 0.37 = 2598 (2597.99... in floats).
  curves->curve_param_hp = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  const MstTsukaimaHP* row = w->State<MasterTables>().Get<MstTsukaimaHP>(1);
  const float t = curves->curve_param_hp.Evaluate(37.0f / 100.0f);
  EXPECT_EQ(ParamGetter::Get(*w, row, 37), static_cast<int>(600.0f + 5400.0f * t));
  EXPECT_EQ(ParamGetter::Get(*w, static_cast<const MstTsukaimaHP*>(nullptr), 37), 0);
}

TEST_F(TsukaimaManagerTest, HighestTotalLevelAndFamiliarsFromItems) {
  EXPECT_EQ(TsukaimaManager::GetHighestTotalLv(*w), 0);
  EXPECT_EQ(TsukaimaManager::GetTsukaimaItemTsukaimaID(*w, 5200), 200);
  EXPECT_EQ(TsukaimaManager::GetTsukaimaItemTsukaimaID(*w, 4006), 0);
  TsukaimaManager::GetTsukaimaFromItem(*w, 5000);
  ASSERT_TRUE(TsukaimaManager::IsHaveTsukaima(*w, 100));
  ASSERT_EQ(events.size(), 2u);  // the magic's item is added without an event
  EXPECT_EQ(events[0].first, "get_tsukaima");
  EXPECT_EQ(events[1].first, "tsukaima_levelup_000100");
  Own(200, 7, 8, 9);
  Own(100, 1, 1, 1);
  EXPECT_EQ(TsukaimaManager::GetHighestTotalLv(*w), 24);
  TsukaimaManager::GetTsukaimaFromItem(*w, 5000);
  EXPECT_EQ(events.size(), 2u) << "an owned familiar still sends both events";
}

TEST_F(TsukaimaManagerTest, MaterialItemByKind) {
  EXPECT_EQ(TsukaimaManager::GetMaterialItem(*w, 100, LvupMaterialType::Normal), 2001);
  EXPECT_EQ(TsukaimaManager::GetMaterialItem(*w, 100, LvupMaterialType::SelfType), 2101);
  EXPECT_EQ(TsukaimaManager::GetMaterialItem(*w, 100, LvupMaterialType::Normal2), 2002);
  EXPECT_EQ(TsukaimaManager::GetMaterialItem(*w, 100, LvupMaterialType::SelfType2), 0);
  EXPECT_EQ(TsukaimaManager::GetMaterialItem(*w, 100, LvupMaterialType::None), 0);
  EXPECT_EQ(TsukaimaManager::GetMaterialItem(*w, 100, static_cast<LvupMaterialType>(9)), 0);
  EXPECT_EQ(TsukaimaManager::GetMaterialItem(*w, 999, LvupMaterialType::Normal), 0);
}

TEST_F(TsukaimaManagerTest, BuffsOfEquippedBattleItemsAddThenMultiply) {
  PlayerEquipment set;
  set.m_BattleItemMstId1 = 4007;  // x1.5
  set.m_BattleItemMstId2 = 0;
  set.m_BattleItemMstId3 = 4006;  // +20
  const auto list = TsukaimaManager::CreateBuffDebuffList(*w, &set);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(TsukaimaManager::GetBufValue(100.0f, BuffParamType::PhAttackValue, list), 180.0f);
  EXPECT_EQ(TsukaimaManager::GetBufValue(-50.0f, BuffParamType::PhAttackValue, list), 0.0f)
      << "held at 0 before x";
  EXPECT_EQ(TsukaimaManager::GetBufValue(100.0f, BuffParamType::MgAttackValue, list), 100.0f);
  EXPECT_EQ(TsukaimaManager::GetPhAttack(101, list), 181);
  EXPECT_TRUE(TsukaimaManager::CreateBuffDebuffList(*w, nullptr).empty());
}

TEST_F(TsukaimaManagerTest, DamagePreview) {
  UserTsukaima& t = Own(100, 0, 40, 0);  // attack 220 and 207 at the flat 0.5 curve
  PlayerEquipment none;
  none.m_BattleItemMstId2 = none.m_BattleItemMstId3 = 0;
  MstAttack sword;
  sword.phatk = 100;
  sword.lowest = 1;
  // L = 1 + 0.025 * 40 = 2; 220 * (100 * 2) * 0.025 = 1100
  EXPECT_EQ(TsukaimaManager::GetPredictedDamage(*w, 100, &sword, &none), 1100);
  MstAttack fixed = sword;
  fixed.ignorephatk = true;
  EXPECT_EQ(TsukaimaManager::GetPredictedDamage(*w, 100, &fixed, &none), 100) << "phatk itself";
  MstAttack mixed = sword;
  mixed.mgatk = 10;  // 207 * 20 * 0.025 = 103.5
  EXPECT_EQ(TsukaimaManager::GetPredictedDamage(*w, 100, &mixed, &none), 1203);
  EXPECT_EQ(TsukaimaManager::GetPredictedDamage(*w, 300, &sword, &none), 1) << "not owned: P = 0, the lowest";
  EXPECT_EQ(TsukaimaManager::GetPredictedDamage(*w, 100, nullptr, &none), 0);
  EXPECT_EQ(t.level_attack, 40);
}

// The demo familiar 100 (ranks 1/1/1/2/3/1) on the demo curves. Worked out in
// 32-bit floats; e.g. hit points at vitality 50: the curve's Hermite weights
// at s = 0.5 are 0.5, 0.125, 0.5, -0.125, so t = 0.01 + 0.15 + 0.5 - 0.1 =
// 0.56 and 600 + 5400 * 0.56 = 3624.
TEST(TsukaimaManagerDemo, SixStatsOfTheDemoFamiliar) {
  testing_support::GameWorld w;
  w->LoadSceneAsync("Scene_Initialize");
  w->RunFrames(1);
  ASSERT_NE(ParamCurve::Instance(*w), nullptr);
  SaveData& save = w->State<GlobalData>().SaveData;
  save.tsukaimaData.AddTsukaima(*w, 100);
  UserTsukaima* t = TsukaimaManager::GetUserTsukaima(*w, 100);
  ASSERT_NE(t, nullptr);
  struct Case {
    int vital, attack, defense;
    int hp, sp, patk, matk;
    float pdef, mdef;
  };
  const Case cases[] = {
      {0, 0, 0, 708, 145, 47, 41, 15.850000381469727f, 12.800000190734863f},
      {10, 4, 3, 1342, 171, 62, 56, 20.866134643554688f, 16.992589950561523f},
      {50, 25, 75, 3624, 794, 142, 133, 138.6484375f, 115.4375f},
      {33, 67, 1, 2701, 153, 290, 275, 17.524002075195312f, 14.199165344238281f},
      {100, 100, 100, 6000, 1000, 400, 380, 180.0f, 150.0f},
  };
  for (const Case& c : cases) {
    t->level_vital = c.vital;
    t->level_attack = c.attack;
    t->level_defense = c.defense;
    const std::string at =
        std::to_string(c.vital) + "/" + std::to_string(c.attack) + "/" + std::to_string(c.defense);
    EXPECT_EQ(TsukaimaManager::GetMaxHP(*w, t), c.hp) << at;
    EXPECT_EQ(TsukaimaManager::GetMaxSP(*w, t), c.sp) << at;
    EXPECT_EQ(TsukaimaManager::GetMaxPAtk(*w, t), c.patk) << at;
    EXPECT_EQ(TsukaimaManager::GetMaxMAtk(*w, t), c.matk) << at;
    EXPECT_EQ(TsukaimaManager::GetMaxPDef(*w, t), c.pdef) << at;
    EXPECT_EQ(TsukaimaManager::GetMaxMDef(*w, t), c.mdef) << at;
  }
}

}  // namespace
}  // namespace game
