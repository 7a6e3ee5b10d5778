/*
 * Runs the dictionary window and its enemy detail window inside a live game world and compares the
 * texts, colours and visibility on screen with values from the save, the master tables and the
 * battle code. The tests go through DictionaryRig, which owns the world, opens windows by template
 * name and finds objects by path. Windows and icons arrive some frames after they are asked for,
 * so a test changes the save first, then opens, then waits or runs frames before it reads or taps.
 * EnemyDetailTest opens the detail window alone, while the DictionaryWindow tests reach it through
 * a monster cell.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/SpriteRenderer.h"
#include "engine/ui/ScrollView.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/PlayerItemManager.h"
#include "game/enemies/EnemyManager.h"
#include "game/frame/icons/MonsterIcon.h"
#include "game/menus/dictionary/DictionaryItemList.h"
#include "game/menus/dictionary/DictionaryMonsterList.h"
#include "game/menus/dictionary/DictionaryMonsterLvChangeWindow.h"
#include "game/menus/dictionary/EnemyDetailWindow.h"
#include "game/menus/dictionary/EnemyParamView.h"
#include "tests/menus/dictionary/DictionaryTestRig.h"

namespace {

using dictionary_test::DictionaryRig;
// The two lowest ids in the enemy table, so they fill cells 0 and 1 of the monster list; the list
// test asserts this before it relies on it.
constexpr int kSlime = 1010;
constexpr int kOrc = 1020;

// The held stacks in save order plus the stones at the server's count, by id.
TEST(DictionaryItems, ListTheSavedStacksAndTheStonesById) {
  struct Case {
    int coin;
    std::vector<std::pair<int, int>> expected;
  };
  // The save holds 1004 before 1001 and has no row for 1002, so both the sorting and the inserted
  // stones show in the result. With 0 stones the row for 1002 stays, with amount 0.
  const Case cases[] = {{30, {{1001, 7}, {1002, 30}, {1004, 5}}}, {0, {{1001, 7}, {1002, 0}, {1004, 5}}}};
  for (const Case& c : cases) {
    DictionaryRig rig;
    rig.save().itemData.items_data = std::vector<game::ItemCoreData>{{1004, 5}, {1001, 7}};
    // The total is split over both counters, 30 as 15 and 15, so a list that read only one of them
    // would show 15 and fail.
    rig.w->State<game::GlobalData>().Coin = c.coin / 2;
    rig.w->State<game::GlobalData>().FreeCoin = c.coin - c.coin / 2;
    ASSERT_NE(rig.Open(), nullptr);
    auto* list = rig.Find("Panel/Items/List")->GetComponent<game::DictionaryItemList>();
    std::vector<std::pair<int, int>> got;
    for (const auto& e : list->Entries()) got.emplace_back(e.mst_id, e.amount);
    EXPECT_EQ(got, c.expected) << c.coin << " stones";
    // Index 1 is the stones' place because 1002 sorts between 1001 and 1004.
    engine::SceneObject* stones = list->list_view->ItemAt(1);
    ASSERT_NE(stones, nullptr);
    EXPECT_EQ(DictionaryRig::Text(stones, "Param/Name"), "Magic Stone");
    EXPECT_EQ(DictionaryRig::Text(stones, "Param/Have"), std::to_string(c.coin));
    EXPECT_EQ(rig.w.world.log.Errors(), 0);
  }
}

// Every monster below 990000 by id; one never defeated (or stored at 0) is a
// black "????????" with its values hidden.
TEST(DictionaryMonsters, ListEveryMonsterAndHideTheUndefeated) {
  DictionaryRig rig;
  rig.Defeated(kSlime, 3);
  // A stored 0 differs from a missing entry in the map, yet the orc's cell must look like that of
  // a monster never met.
  rig.Defeated(kOrc, 0);
  ASSERT_NE(rig.Open(), nullptr);
  rig.ShowMonsters();
  auto* list = rig.Find("Panel/Monsters/List")->GetComponent<game::DictionaryMonsterList>();
  const std::vector<int>& ids = list->Entries();
  // The expected size is counted from the table itself, so new monsters do not break the test. The
  // lower bound of 34 keeps an empty or half-loaded table from passing as a match.
  std::size_t below = 0;
  for (const auto& e : rig.w->State<game::MasterTables>().Instance<game::MstEnemy>().DataList())
    if (e.mst_id < 990000) ++below;
  EXPECT_GE(below, 34u) << "the demo's monsters";
  EXPECT_EQ(ids.size(), below);
  // Strictly less, so this rules out duplicates as well as wrong order.
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_LT(ids[i - 1], ids[i]);
  for (int id : ids) EXPECT_LT(id, 990000);
  ASSERT_GE(ids.size(), 2u);
  ASSERT_EQ(ids[0], kSlime);
  ASSERT_EQ(ids[1], kOrc);
  rig.w.Frames(5);  // the icons arrive
  engine::SceneObject* slime = list->list_view->ItemAt(0);
  engine::SceneObject* orc = list->list_view->ItemAt(1);
  ASSERT_NE(slime, nullptr);
  ASSERT_NE(orc, nullptr);
  EXPECT_EQ(DictionaryRig::Text(slime, "Name"), "Slime");
  EXPECT_TRUE(slime->Find("Params")->activeSelf());
  EXPECT_EQ(DictionaryRig::Text(slime, "Params/Lv"), "0");
  EXPECT_EQ(DictionaryRig::Text(slime, "Params/DefeatCount"), "3");
  EXPECT_EQ(DictionaryRig::Text(orc, "Name"), "????????");
  EXPECT_FALSE(orc->Find("Params")->activeSelf());
  auto* icon = orc->Find("Icon")->GetComponent<game::MonsterIcon>();
  ASSERT_NE(icon->LoadedObj(), nullptr);
  auto* picture = icon->LoadedObj()->GetComponentInChildren<engine::SpriteRenderer>(true);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->color, (engine::Color{0, 0, 0, 1}));
  // The defeated slime is the counter-check: without it, a list that painted each icon black would
  // pass.
  engine::SceneObject* slime_icon = slime->Find("Icon")->GetComponent<game::MonsterIcon>()->LoadedObj();
  ASSERT_NE(slime_icon, nullptr);
  EXPECT_NE(slime_icon->GetComponentInChildren<engine::SpriteRenderer>(true)->color,
            (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(rig.w.world.log.Errors(), 0);
}

// The detail panel: the battle's own formulas at the chosen levels, the
// element factors coloured, drops of the total level's band.
class EnemyDetailTest : public ::testing::Test {
 protected:
  // The counts go into the save before the window is created. They differ, 4 defeats and 2 deaths,
  // so a panel that swapped the two would be noticed. A fatal failure here makes gtest skip the
  // test body, so the tests can use detail and panel without null checks.
  void SetUp() override {
    rig.Defeated(kSlime, 4);
    game::EnsureMap(rig.save().battleData.enemyDeadCountList)[kSlime] = 2;
    game::PrefabFactory::CreateFor(*rig.opener, "EnemyDetailWindow", game::PrefabFactory::PrefabType::Dialog,
                                   [this](dictionary_test::Opener&, engine::SceneObject* created) {
                                     ASSERT_NE(created, nullptr);
                                     detail = created->GetComponent<game::EnemyDetailWindow>();
                                   });
    ASSERT_TRUE(rig.w.Until([&] { return detail != nullptr; }, 10));
    // Paths given to Text and Shown start at the object that carries the parameter view, not at
    // the window's root.
    panel = &detail->enemy_param->object();
  }
  std::string Text(const std::string& path) const { return DictionaryRig::Text(panel, path); }
  bool Shown(const std::string& path) const { return panel->Find(path)->activeSelf(); }
  const game::MstEnemy* Row(int id) { return rig.w->State<game::MasterTables>().Get<game::MstEnemy>(id); }

  DictionaryRig rig;
  game::EnemyDetailWindow* detail = nullptr;
  engine::SceneObject* panel = nullptr;
};

TEST_F(EnemyDetailTest, ShowsTheBattlesValuesAtTheChosenLevels) {
  detail->SetEnemy(kSlime);
  // Level 50 comes first and 0 after it, so the 250 below also proves that a second SetLevel
  // replaces the values of the first.
  detail->SetLevel(50, 0, 0);
  EXPECT_EQ(Text("Hp"), "3096");
  detail->SetLevel(0, 0, 0);
  EXPECT_EQ(Text("Name"), "Slime");
  EXPECT_EQ(Text("Lv"), "0");
  EXPECT_EQ(Text("Hp"), "250");
  EXPECT_EQ(Text("Sp"), "60");
  // The expectation calls the battle function itself, so the test ties the panel to that formula
  // and survives a change of balance.
  EXPECT_EQ(Text("Jewel"), std::to_string(game::EnemyManager::GetJewel(*rig.w, 0, Row(kSlime), 100)));
  EXPECT_EQ(Text("Exp"), std::to_string(game::EnemyManager::GetEXP(*rig.w, 0, Row(kSlime), 100)));
  // Three different levels show which one each value uses: Lv is the sum, 3 + 4 + 5 = 12, while
  // the physical attack takes the attack level 4 alone.
  detail->SetLevel(3, 4, 5);
  EXPECT_EQ(Text("Lv"), "12");
  EXPECT_EQ(Text("AtkP"), std::to_string(game::EnemyManager::GetPAtk(*rig.w, 4, Row(kSlime))));
  const std::string def = Text("DefP");
  // The size is unsigned, so a text shorter than two characters would make the index below wrap
  // around. The dot in the second-last place means exactly one decimal.
  ASSERT_GE(def.size(), 2u);
  EXPECT_EQ(def[def.size() - 2], '.') << def;
  struct Mag {
    const char* path;
    const char* text;
  };
  // One case for each side of 1: a factor above it is blue, one below it is red, and exactly 1.00
  // carries no colour tag.
  for (const Mag& m : {Mag{"MagSword", "<color=blue>x1.25</color>"},
                       Mag{"MagArrow", "<color=red>x0.75</color>"}, Mag{"MagNone", "x1.00"}})
    EXPECT_EQ(Text(m.path), m.text) << m.path;
  EXPECT_EQ(Text("BadPoison"), "100%");
  EXPECT_EQ(Text("DefeatCount"), "4");
  EXPECT_EQ(Text("DeadCount"), "2");
  EXPECT_EQ(Text("Species1"), "Soft");
  EXPECT_EQ(Text("Species2"), "");
  EXPECT_TRUE(Shown("Type1"));
  EXPECT_FALSE(Shown("Type2")) << "no second element";
  EXPECT_EQ(rig.w.world.log.Errors(), 0);
}

TEST_F(EnemyDetailTest, ShowsTheFirstTwoDropsOfTheBandOrTheEmptyMark) {
  struct Case {
    int enemy;
    int vital;
    bool empty;
    const char* name1;
    const char* rate1;
    const char* name2;
    const char* rate2;
  };
  const Case cases[] = {
      {kOrc, 10, false, "Training Stone", "15%", "Ember Crystal", "3%"},
      {kOrc, 0, false, "Training Stone", "15%", "Ember Crystal", "3%"},
      {1070, 10, true, "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enemy);
    detail->SetEnemy(c.enemy);
    // Attack and defence stay 0, so the total level that picks the drop band equals the vital
    // level. The orc gives the same two drops at 0 and at 10.
    detail->SetLevel(c.vital, 0, 0);
    EXPECT_EQ(Shown("Drops/Empty"), c.empty);
    EXPECT_EQ(Shown("Drops/Drop1"), !c.empty);
    EXPECT_EQ(Shown("Drops/Drop2"), !c.empty);
    // The drop rows are hidden in this case, so their texts are not compared.
    if (c.empty) continue;
    EXPECT_EQ(Text("Drops/Drop1/Name"), c.name1);
    EXPECT_EQ(Text("Drops/Drop1/Rate"), c.rate1);
    EXPECT_EQ(Text("Drops/Drop2/Name"), c.name2);
    EXPECT_EQ(Text("Drops/Drop2/Rate"), c.rate2);
  }
}

// The level window: "level/50", held to 0..50; the detail window cannot
// close while it is open, and takes its levels when it closes.
TEST_F(EnemyDetailTest, LevelWindowPicksLevelsWithinItsRange) {
  detail->SetEnemy(kSlime);
  // Vital starts one below the top and attack one above the bottom, so few taps reach both ends:
  // 49 with three ups stops at 50, and 1 with two downs stops at 0.
  detail->SetLevel(49, 1, 0);
  rig.w.Frames(20);
  rig.w.Tap(*detail->object().Find("Panel/ButtonLvChange"));
  // The flag is already set while the level window has no object yet. The null check that follows
  // makes sure the first close attempt really falls in that loading time; the second is made with
  // the window open.
  EXPECT_TRUE(detail->IsOpenLvChange());
  ASSERT_EQ(rig.Root("EnemyLvChangeWindow"), nullptr) << "still loading";
  detail->OnButtonClose();
  EXPECT_FALSE(detail->IsClose()) << "close waits for a level window that loads";
  engine::SceneObject* lv = nullptr;
  ASSERT_TRUE(rig.w.Until([&] { return (lv = rig.Root("EnemyLvChangeWindow")) != nullptr; }, 10));
  rig.w.Frames(20);
  detail->OnButtonClose();
  EXPECT_FALSE(detail->IsClose()) << "close waits for the level window";
  auto tap = [&](const char* row, const char* button, int n) {
    for (int i = 0; i < n; ++i) rig.w.Tap(*lv->Find(std::string("Panel/") + row + "/" + button));
  };
  EXPECT_EQ(DictionaryRig::Text(lv, "Panel/VitalRow/Level"), "49/50");
  tap("VitalRow", "Up", 3);
  EXPECT_EQ(DictionaryRig::Text(lv, "Panel/VitalRow/Level"), "50/50");
  tap("AttackRow", "Down", 2);
  EXPECT_EQ(DictionaryRig::Text(lv, "Panel/AttackRow/Level"), "0/50");
  tap("DefenseRow", "Up", 12);
  EXPECT_EQ(DictionaryRig::Text(lv, "Panel/DefenseRow/Level"), "12/50");
  rig.w.Tap(*lv->Find("Panel/ButtonClose"));
  // The chosen levels are read only after the level window has gone, since the detail window takes
  // them over at its close.
  ASSERT_TRUE(rig.w.Until([&] { return !detail->IsOpenLvChange(); }, 60));
  EXPECT_EQ(rig.Root("EnemyLvChangeWindow"), nullptr);
  EXPECT_EQ(detail->Vital(), 50);
  EXPECT_EQ(detail->Attack(), 0);
  EXPECT_EQ(detail->Defense(), 12);
  EXPECT_EQ(Text("Lv"), "62");
  detail->OnButtonClose();
  EXPECT_TRUE(detail->IsClose());
}

// The levels picked in one detail window show in every cell, in the next
// detail window and in a dictionary opened again in the run; while a detail
// window loads or is open, back, the tabs and other cells do nothing.
TEST(DictionaryWindow, LevelsPickedLastTheRunAndADetailWindowHoldsTheWindow) {
  DictionaryRig rig;
  rig.Defeated(kSlime, 1);
  rig.Defeated(kOrc, 2);
  ASSERT_NE(rig.Open(), nullptr);
  rig.ShowMonsters();
  auto* list = rig.Find("Panel/Monsters/List")->GetComponent<game::DictionaryMonsterList>();
  // The lambda captures list by reference, so after the dictionary is opened again and list is
  // reassigned, cell reads the new list and not the destroyed one.
  auto cell = [&](int index) {
    return list->list_view->ItemAt(index)->GetComponent<game::DictionaryMonsterListCell>();
  };
  // Both presses come without a frame between them, so the second one meets a detail window that
  // is still loading. The slime's id further down proves that the first press won.
  cell(0)->OnButtonMonster();
  cell(1)->OnButtonMonster();
  EXPECT_TRUE(rig.window->IsMonsterDetail());
  engine::SceneObject* detail_object = nullptr;
  ASSERT_TRUE(rig.w.Until([&] { return (detail_object = rig.Root("EnemyDetailWindow")) != nullptr; }, 10));
  rig.w.Frames(20);
  EXPECT_EQ(rig.Roots("EnemyDetailWindow"), 1) << "the second cell opened nothing";
  auto* detail = detail_object->GetComponent<game::EnemyDetailWindow>();
  EXPECT_EQ(detail->enemy_param->Mst()->mst_id, kSlime);
  // The handlers are called directly instead of tapped, so it is the window's own check that has
  // to ignore them.
  rig.window->OnButtonBack();
  rig.window->OnClickTabItem();
  EXPECT_FALSE(rig.window->IsClose());
  EXPECT_TRUE(rig.Find("Panel/Monsters")->activeSelf());

  rig.w.Tap(*detail_object->Find("Panel/ButtonLvChange"));
  engine::SceneObject* lv = nullptr;
  ASSERT_TRUE(rig.w.Until([&] { return (lv = rig.Root("EnemyLvChangeWindow")) != nullptr; }, 10));
  rig.w.Frames(20);
  for (int i = 0; i < 12; ++i) rig.w.Tap(*lv->Find("Panel/VitalRow/Up"));
  rig.w.Tap(*lv->Find("Panel/ButtonClose"));
  ASSERT_TRUE(rig.w.Until([&] { return !detail->IsOpenLvChange(); }, 60));
  rig.w.Tap(*detail_object->Find("Panel/ButtonClose"));
  ASSERT_TRUE(rig.w.Until([&] { return !rig.window->IsMonsterDetail(); }, 60));
  EXPECT_EQ(rig.window->GetVital(), 12);
  EXPECT_EQ(DictionaryRig::Text(&cell(0)->object(), "Params/Lv"), "12");
  EXPECT_EQ(DictionaryRig::Text(&cell(1)->object(), "Params/Lv"), "12");

  rig.Tap("Panel/ButtonBack");
  // The Ref turns false once the window object is destroyed. Waiting for that makes sure the next
  // Open builds a new window, and the levels seen there must have outlived the old one.
  ASSERT_TRUE(rig.w.Until([&] { return !rig.window_object; }, 60));
  EXPECT_EQ(rig.finished, 1);
  ASSERT_NE(rig.Open(), nullptr);
  rig.ShowMonsters();
  list = rig.Find("Panel/Monsters/List")->GetComponent<game::DictionaryMonsterList>();
  EXPECT_EQ(DictionaryRig::Text(&cell(1)->object(), "Params/Lv"), "12");
  cell(1)->OnButtonMonster();
  // detail_object still holds the old address here, but the predicate overwrites it on each call
  // and ends only when a new root is found.
  ASSERT_TRUE(rig.w.Until([&] { return (detail_object = rig.Root("EnemyDetailWindow")) != nullptr; }, 10));
  EXPECT_EQ(detail_object->GetComponent<game::EnemyDetailWindow>()->Vital(), 12);
  EXPECT_EQ(rig.w.world.log.Errors(), 0);
}

// The display levels are 0 in a new run.
TEST(DictionaryWindow, LevelsStartAtZero) {
  // A new rig has its own world, which is what stands for a new run here. The item tab is the one
  // shown first.
  DictionaryRig rig;
  ASSERT_NE(rig.Open(), nullptr);
  EXPECT_EQ(rig.window->GetVital(), 0);
  EXPECT_EQ(rig.window->GetAttack(), 0);
  EXPECT_EQ(rig.window->GetDefense(), 0);
  EXPECT_TRUE(rig.Find("Panel/Items")->activeSelf());
  EXPECT_FALSE(rig.Find("Panel/Monsters")->activeSelf());
}

}  // namespace

namespace {

// A species without its MstSpeciesDamage row shows an empty text.
TEST_F(EnemyDetailTest, ASpeciesWithoutItsRowShowsNothing) {
  // The replacement table keeps only id 1, so the slime's species, shown as "Soft" with the full
  // table, finds no row. It must be set before SetEnemy fills the panel. The name check shows that
  // the rest of the panel is still filled.
  ASSERT_TRUE(rig.w->State<game::MasterTables>().SetMaster(
      "MstSpeciesDamage", R"([{"id": 1, "name": "Animal", "typename": 1}])"));
  detail->SetEnemy(kSlime);
  detail->SetLevel(0, 0, 0);
  EXPECT_EQ(Text("Species1"), "");
  EXPECT_EQ(Text("Name"), "Slime");
}

}  // namespace
