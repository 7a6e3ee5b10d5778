/*
 * Builds the equipment panels from their shipped templates in a started game world, hands each an
 * id and compares its texts, colours and visible parts with the master rows and the battle
 * managers' results. The fixture starts the world and puts two familiars into the save before each
 * test, and Make turns a template name into the panel component. Many expected numbers are
 * recomputed from tables or managers and follow the demo rows, while literals such as "x0.75" pin
 * those rows. After PatchTsukaima swaps the familiar table, the tests call the panel's setter
 * again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "engine/codec/NumberFormat.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/resource/Resources.h"
#include "engine/ui/Graphic.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/TsukaimaManager.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/frame/icons/TsukaimaIcon.h"
#include "game/frame/icons/TypeIcon.h"
#include "game/menus/panels/BasicMagicParamView.h"
#include "game/menus/panels/BattleItemParamView.h"
#include "game/menus/panels/ItemParamView.h"
#include "game/menus/panels/TsukaimaMagicParamView.h"
#include "game/menus/panels/TsukaimaParamView.h"
#include "tests/support/TestWorld.h"

namespace {

using game::ElementType;

// The five panels as their templates ship them, on the demo master rows,
// for a player who owns familiars 100 and 300.
class ParamPanelsTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs on a half-started world.
  void SetUp() override {
    ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world));
    // The second decimal lets the stats test see the one-decimal format: 12.34 is shown as
    // "12.3%".
    Own(100, 12.34f);
    Own(300, 0);
  }
  game::SaveData& save() { return world->State<game::GlobalData>().SaveData; }
  // Adds the familiar, then looks up its saved entry and writes fixed values over it, so the stats
  // do not hang on what a new familiar starts with. The level is written separately and equals the
  // sum of its parts, 10 + 20 + 30 = 60.
  game::UserTsukaima* Own(int id, float friendly) {
    save().tsukaimaData.AddTsukaima(*world, id);
    game::UserTsukaima* u = game::TsukaimaManager::GetUserTsukaima(*world, id);
    u->friendly = friendly;
    u->level_vital = 10;
    u->level_attack = 20;
    u->level_defense = 30;
    u->level = 60;
    return u;
  }
  // The ASSERT_ macros need a function returning void, so this one records failures with EXPECT_
  // and returns null. Callers must assert on the pointer before they use it.
  template <class Panel>
  Panel* Make(const std::string& name) {
    engine::TemplateRef t = world->resources().LoadTemplate("Prefabs/Equipment/" + name);
    EXPECT_TRUE(t) << name;
    if (!t) return nullptr;
    engine::SceneObject* o = world->InstantiateTemplate(t);
    Panel* p = o->GetComponent<Panel>();
    // No earlier count is subtracted, so an error or warning logged during SetUp fails here too,
    // under the panel's name.
    EXPECT_EQ(world.log.Errors() + world.log.Warnings(), 0) << name << " builds cleanly";
    EXPECT_NE(p, nullptr) << name;
    return p;
  }
  // An unbound label reads "<unset>", which keeps it apart from a bound label whose text is empty.
  static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t.Get()->text : "<unset>"; }
  // Reads the object's own switch and not its parents', so a label under a hidden root still
  // counts as shown. Null counts as not shown.
  static bool Shown(const engine::SceneObject* o) { return o != nullptr && o->activeSelf(); }
  // For references to components, whose object holds the switch. References to objects go through
  // Get() to the overload above.
  template <class C>
  static bool Shown(const engine::Ref<C>& c) {
    return c && c.Get()->object().activeSelf();
  }
  // Replaces the familiar table by the shipped rows with one row's fields changed.
  void PatchTsukaima(int id, const nlohmann::json& patch) {
    // Starts from the shipped file and not from the table in memory, so a second patch in one test
    // drops the first.
    std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/MstTsukaima.json");
    nlohmann::json rows = nlohmann::json::parse(in);
    for (auto& r : rows)
      if (r["mst_id"] == id) r.update(patch);
    ASSERT_TRUE(world->State<game::MasterTables>().SetMaster("MstTsukaima", rows.dump()));
  }

  // gtest makes a new fixture object for each test, so items added and rows patched in one test do
  // not reach the next.
  testing_support::GameWorld world;
};

TEST_F(ParamPanelsTest, FamiliarElementFactorsAreColouredByStrength) {
  auto* view = Make<game::TsukaimaParamView>("TsukaimaParamView");
  ASSERT_NE(view, nullptr);
  struct Case {
    int familiar;
    // Points at the panel's own reference, so the text is read after SetTsukaima has run and not
    // when the table of cases is built.
    const engine::Ref<engine::Text>* label;
    const char* text;
  };
  const Case cases[] = {
      {100, &view->mag_sword, "<color=red>x0.75</color>"},
      {100, &view->mag_water, "<color=blue>x2.00</color>"},
      {100, &view->mag_none, "x1.00"},
      {300, &view->mag_sword, "<color=blue>x1.25</color>"},
  };
  // One panel serves all cases, so the last also shows that old text is replaced: the sword label
  // goes from red x0.75 for 100 to blue x1.25 for 300.
  for (const Case& c : cases) {
    view->SetTsukaima(c.familiar);
    EXPECT_EQ(Text(*c.label), c.text) << "familiar " << c.familiar;
  }
  const game::MstTsukaima* fire = world->State<game::MasterTables>().Get<game::MstTsukaima>(100);
  EXPECT_FLOAT_EQ(game::TsukaimaParamView::GetMag(*world, ElementType::Sword, *fire), 0.75f);
  EXPECT_EQ(game::TsukaimaParamView::MagText(0.75f), "<color=red>x0.75</color>");
  EXPECT_EQ(game::TsukaimaParamView::MagText(1.25f), "<color=blue>x1.25</color>");
  EXPECT_EQ(game::TsukaimaParamView::MagText(1.0f), "x1.00");
}

TEST_F(ParamPanelsTest, FamiliarStatsAreTheBattlesOwnValues) {
  auto* view = Make<game::TsukaimaParamView>("TsukaimaParamView");
  ASSERT_NE(view, nullptr);
  view->SetTsukaima(100);
  const game::UserTsukaima* u = game::TsukaimaManager::GetUserTsukaima(*world, 100);
  EXPECT_EQ(Text(view->name), "Tower");
  EXPECT_EQ(Text(view->second_name), "The Little Watchtower");
  EXPECT_EQ(Text(view->lv), "60");
  // The expected values come from the manager, so a change to its formulas moves both sides and
  // the panel only has to agree with it.
  EXPECT_EQ(Text(view->hp), std::to_string(game::TsukaimaManager::GetMaxHP(*world, u)));
  EXPECT_EQ(Text(view->sp), std::to_string(game::TsukaimaManager::GetMaxSP(*world, u)));
  EXPECT_EQ(Text(view->atk_p), std::to_string(game::TsukaimaManager::GetMaxPAtk(*world, u)));
  EXPECT_EQ(Text(view->atk_m), std::to_string(game::TsukaimaManager::GetMaxMAtk(*world, u)));
  EXPECT_EQ(Text(view->def_p), engine::FormatNumber("{0:0.0}", game::TsukaimaManager::GetMaxPDef(*world, u)));
  EXPECT_EQ(Text(view->def_m), engine::FormatNumber("{0:0.0}", game::TsukaimaManager::GetMaxMDef(*world, u)));
  // The comparisons above use the same formatter as their expectation. This pattern checks the
  // result on its own: digits, a point and exactly one decimal.
  EXPECT_TRUE(std::regex_match(Text(view->def_p), std::regex(R"(\d+\.\d)"))) << Text(view->def_p);
  EXPECT_EQ(Text(view->friendly), "12.3%");
  EXPECT_EQ(Text(view->bad_poison), "50%");
  EXPECT_EQ(Text(view->bad_paralyze), "50%");
  // The texts are there as soon as SetTsukaima returns, but the icon is given some frames before
  // it is read.
  world->RunFrames(3);
  EXPECT_EQ(view->tsukaima_icon.Get()->MstId(), 100);

  // 0.256 is 25.6 percent and must show as "26%", which proves rounding; cutting would give 25,
  // and the shipped 50% could not tell the two apart.
  PatchTsukaima(100, {{"poisonTolerance", 0.256}});
  view->SetTsukaima(100);
  EXPECT_EQ(Text(view->bad_poison), "26%");
}

TEST_F(ParamPanelsTest, FamiliarWithoutItsRowsLeavesThePanelAsItWas) {
  auto* view = Make<game::TsukaimaParamView>("TsukaimaParamView");
  ASSERT_NE(view, nullptr);
  view->SetTsukaima(100);
  view->SetTsukaima(200);  // not owned
  EXPECT_EQ(Text(view->name), "Tower");
  // Familiar 300 is owned, so here the missing rank row alone has to stop the update.
  PatchTsukaima(300, {{"mdefrank", 999}});
  view->SetTsukaima(300);  // a rank row missing
  EXPECT_EQ(Text(view->name), "Tower");
  // Familiar 300 has x1.25 for sword. Seeing 100's factor still here shows that the panel does not
  // fill in part of its labels before it finds a row missing.
  EXPECT_EQ(Text(view->mag_sword), "<color=red>x0.75</color>");
}

TEST_F(ParamPanelsTest, FamiliarMagicSumsItsAttacksAndShowsEachElementOnce) {
  auto* view = Make<game::TsukaimaMagicParamView>("TsukaimaMagicParamView");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->type_icons.size(), 2u);
  view->SetTsukaimaMagic(10012);
  const game::MasterTables& tables = world->State<game::MasterTables>();
  const game::MstAttack* a = tables.Get<game::MstAttack>(200102);
  const game::MstAttack* b = tables.Get<game::MstAttack>(200103);
  // Attack 200103 counts twice in this magic, so the panel must add up every use of an attack and
  // not each distinct row once.
  EXPECT_EQ(Text(view->ph_atk), std::to_string(a->phatk + 2 * b->phatk));
  EXPECT_EQ(Text(view->mg_atk), std::to_string(a->mgatk + 2 * b->mgatk));
  EXPECT_TRUE(Shown(view->type_icons[0]));
  EXPECT_FALSE(Shown(view->type_icons[1])) << "both attacks are of one element";
  EXPECT_TRUE(Shown(view->type_icons[0].Get()->type_icon_fire.Get()));
  EXPECT_FALSE(Text(view->magic_name).empty());
  view->SetTsukaimaMagic(999999);  // no row: untouched
  EXPECT_EQ(Text(view->mg_atk), std::to_string(a->mgatk + 2 * b->mgatk));
}

TEST_F(ParamPanelsTest, BasicMagicShieldShowsDefenceAndSwordThePredictedDamage) {
  auto* view = Make<game::BasicMagicParamView>("BasicMagicParamView");
  ASSERT_NE(view, nullptr);
  const game::PlayerEquipment* equip = game::PlayerEquipmentManager::GetNowEquipment(*world);
  const game::MasterTables& tables = world->State<game::MasterTables>();

  // The setter takes the magic's id, 3001, while the numbers shown are those of attack 3000.
  view->SetBasicMagic(3001, 100, equip);
  const game::MstAttack* shield = tables.Get<game::MstAttack>(3000);
  EXPECT_FALSE(Shown(view->predicted_damage_root.Get()));
  EXPECT_TRUE(Shown(view->def_p));
  EXPECT_TRUE(Shown(view->def_m_icon.Get()));
  EXPECT_FALSE(Shown(view->atk_p));
  EXPECT_FALSE(Shown(view->atk_m_icon.Get()));
  // A shield's defence is read from the attack columns of its row: phatk appears as physical and
  // mgatk as magic defence.
  EXPECT_EQ(Text(view->def_p), std::to_string(shield->phatk));
  EXPECT_EQ(Text(view->def_m), std::to_string(shield->mgatk));

  // The same panel is reused, so the sword has to switch on again what the shield hid and hide the
  // defence labels.
  view->SetBasicMagic(1001, 100, equip);
  const game::MstAttack* sword = tables.Get<game::MstAttack>(1000);
  EXPECT_TRUE(Shown(view->predicted_damage_root.Get()));
  EXPECT_TRUE(Shown(view->atk_p));
  EXPECT_FALSE(Shown(view->def_p));
  // The prediction depends on the familiar and the equipment, so both must be the ones given to
  // SetBasicMagic.
  EXPECT_EQ(Text(view->predicted_damage_text),
            std::to_string(game::TsukaimaManager::GetPredictedDamage(*world, 100, sword, equip)));
  EXPECT_TRUE(Shown(view->type_icon.Get()->type_icon_sword.Get()));
}

// An empty card slot of the equipment page shows no power captions without
// their numbers.
TEST_F(ParamPanelsTest, EmptyCardSlotShowsNoPowerCaptions) {
  auto* view = Make<game::BattleItemParamView>("BattleItemParamView");
  ASSERT_NE(view, nullptr);
  view->SetBattleCard(0);
  // The captions go with their roots, so the roots are checked and not the number texts.
  EXPECT_FALSE(Shown(view->ph_atk_root.Get()));
  EXPECT_FALSE(Shown(view->mg_atk_root.Get()));
  EXPECT_FALSE(Shown(view->amount_root.Get()));
  EXPECT_EQ(Text(view->name), "");
}

TEST_F(ParamPanelsTest, BattleCardsShowAmountsAndPowerByKind) {
  auto* view = Make<game::BattleItemParamView>("BattleItemParamView");
  ASSERT_NE(view, nullptr);
  // Brings the stock to zero whatever the player starts with, since the grey "0" shows only when
  // none is held.
  const int held = game::PlayerItemManager::GetItemAmount(*world, 4001);
  if (held > 0) game::PlayerItemManager::SubItem(*world, 4001, held);
  view->SetBattleCard(4001);
  EXPECT_EQ(Text(view->have_amount), "0");
  EXPECT_EQ(view->have_amount.Get()->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_TRUE(Shown(view->amount_root.Get()));
  EXPECT_FALSE(Shown(view->ph_atk_root.Get())) << "a recovery card has no power";

  game::PlayerItemManager::AddItem(*world, 4001, 2);
  view->SetBattleCard(4001);
  EXPECT_EQ(Text(view->have_amount), "2");
  EXPECT_EQ(view->have_amount.Get()->color, (engine::Color{1, 1, 1, 1}));
  // The take amount stays 3 although only 2 are held, so it is not limited by the stock.
  EXPECT_EQ(Text(view->take_amount), "3");

  view->SetBattleCard(4006);  // Equip
  EXPECT_FALSE(Shown(view->amount_root.Get()));
  EXPECT_FALSE(Shown(view->type_icon));

  view->SetBattleCard(4101);  // Skill: magic 10101, attack 24101 three times
  const game::MstAttack* skill = world->State<game::MasterTables>().Get<game::MstAttack>(24101);
  // The power is the sum over all three hits, so it is 3 times the row's value for each kind.
  EXPECT_EQ(Text(view->ph_atk_text), std::to_string(3 * skill->phatk));
  EXPECT_EQ(Text(view->mg_atk_text), std::to_string(3 * skill->mgatk));
  EXPECT_TRUE(Shown(view->type_icon));
  // The Equip card before this one hid the amount, so it must be switched on again.
  EXPECT_TRUE(Shown(view->amount_root.Get()));

  // This panel clears itself on an unknown id, where the familiar and item panels keep what they
  // showed.
  view->SetBattleCard(999999);  // no row: an emptied card
  EXPECT_EQ(Text(view->name), "");
  EXPECT_FALSE(Shown(view->amount_root.Get()));
}

TEST_F(ParamPanelsTest, ItemPanelShowsTheAmountAndAnUnknownItemLeavesIt) {
  auto* view = Make<game::ItemParamView>("ItemParamView");
  ASSERT_NE(view, nullptr);
  // Adds to whatever the player already holds, so the expected amount below is asked from the
  // manager and is not a fixed 5.
  game::PlayerItemManager::AddItem(*world, 4001, 5);
  view->SetItem(4001);
  const std::string name = Text(view->name);
  EXPECT_FALSE(name.empty());
  EXPECT_EQ(Text(view->have_amount), std::to_string(game::PlayerItemManager::GetItemAmount(*world, 4001)));
  view->SetItem(424242);
  EXPECT_EQ(Text(view->name), name);
  world->RunFrames(3);
  EXPECT_TRUE(view->item_icon.Get()->IsReady()) << "with its frame";
}

}  // namespace
