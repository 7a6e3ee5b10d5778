/*
 * Drives the equipment dialog's picker windows by taps and checks which cells they list, where the
 * cursor stands and what the page's set holds once a picker has closed. Most tests fill the save
 * with Own and Hold, open the dialog, open a picker from it, tap a cell and close. The save is
 * filled first because a picker builds its grid from it while opening. Until the close, a choice
 * is seen only in the picker's CurrentValue. Two tests create the card picker straight from its
 * prefab instead, so that they can change its fields before the grid is built.
 */
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/battle/familiar/TsukaimaAnimator.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/frame/widgets/TabButton.h"
#include "game/menus/panels/BattleItemParamView.h"
#include "game/menus/panels/TsukaimaParamView.h"
#include "tests/menus/EquipmentTestWorld.h"

namespace menus_test {
namespace {

using game::EquipmentBaseMagicList;
using game::EquipmentBattleCardList;
using game::EquipmentBattleCardListItem;
using game::EquipmentDialog;
using game::EquipmentTsukaimaList;
using game::EquipmentTsukaimaMagicList;
using Anime = game::TsukaimaAnimator::TsukaimaAnimeType;

// Takes the id member as a pointer so that one helper reads the cells of every picker here. Hidden
// cells and cells whose id is 0 are skipped and the cell order is kept: active cells with 3001,
// 4001, 0 and 4005 give {3001, 4001, 4005}.
template <class Cell>
std::vector<int> Listed(const std::vector<engine::Ref<Cell>>& cells, int Cell::*id) {
  std::vector<int> out;
  for (const auto& ref : cells)
    if (Cell* c = ref.Get(); c != nullptr && c->object().activeSelf() && c->*id != 0) out.push_back(c->*id);
  return out;
}
// Gives the first active cell with that id, or null when there is none. TapCell turns a null into
// a test failure.
template <class Cell>
Cell* CellOf(const std::vector<engine::Ref<Cell>>& cells, int Cell::*id, int value) {
  for (const auto& ref : cells)
    if (Cell* c = ref.Get(); c != nullptr && c->object().activeSelf() && c->*id == value) return c;
  return nullptr;
}
// A missing cell counts as having no cursor, so expecting false here says something only when the
// cell is known to be listed.
template <class Cell>
bool CursorOn(Cell* cell) {
  return cell != nullptr && cell->cursor.Get() != nullptr && cell->cursor.Get()->activeSelf();
}

class EquipmentPickers : public EquipmentTest {
 protected:
  // Slots count from 0 here, but the buttons and the set's fields count from 1: slot 2 is
  // Card3Button and m_BattleItemMstId3.
  EquipmentBattleCardList* OpenCards(int slot) {
    return OpenPicker<EquipmentBattleCardList>("Card" + std::to_string(slot + 1) + "Button",
                                               EquipmentDialog::kBattleCardSelect);
  }
  // The index is not range-checked; it must name one of the group's tabs.
  bool TabOn(EquipmentBattleCardList* list, int index) {
    return list->tab_group.Get()->tabs[static_cast<std::size_t>(index)].Get()->IsActive();
  }
  // Finds cards of the tab now shown only, so a test switches tabs before it looks for a card of
  // another type.
  EquipmentBattleCardListItem* Card(EquipmentBattleCardList* list, int card_id) {
    return CellOf(list->Cells(), &EquipmentBattleCardListItem::card_id, card_id);
  }
  std::vector<int> Cards(EquipmentBattleCardList* list) {
    return Listed(list->Cells(), &EquipmentBattleCardListItem::card_id);
  }
};

// A card another slot holds moves: Fire Bomb in slot 2, chosen on the
// Attack tab of slot 0's picker (where it wears the equipped mark), leaves
// slot 2 empty and slot 0 with it.
TEST_F(EquipmentPickers, ACardChosenForOneSlotLeavesTheOther) {
  Own({100});
  Hold(4002, 3);
  // Written into the set before the dialog opens, so the picker of slot 0 finds the card already
  // in use elsewhere.
  Set(0).m_BattleItemMstId3 = 4002;
  OpenDialog();
  EquipmentBattleCardList* list = OpenCards(0);
  ASSERT_NE(list, nullptr);
  // Slot 0 is empty, so its picker starts on Recover; the bomb's cell is there only after the
  // switch to Attack.
  TapIn(*list, "Tabs/Tab1");
  EXPECT_EQ(list->Type(), game::BattleItemType::Attack);
  EXPECT_TRUE(TabOn(list, 1));
  EquipmentBattleCardListItem* bomb = Card(list, 4002);
  ASSERT_NE(bomb, nullptr);
  EXPECT_TRUE(bomb->equiped.Get()->activeSelf()) << "slot 2 holds it";
  // The equipped mark and the cursor are separate: the mark says that a slot holds the card, the
  // cursor follows this picker's own value, which is still empty.
  EXPECT_FALSE(CursorOn(bomb));
  TapCell(bomb);
  EXPECT_TRUE(CursorOn(bomb));
  EXPECT_EQ(list->CurrentValue(), 4002);
  EXPECT_EQ(Set(0).m_BattleItemMstId1, 0) << "nothing changes before the close";
  ClosePicker(*list);
  EXPECT_EQ(Set(0).m_BattleItemMstId1, 4002);
  // A card sits in one slot at a time, so writing 4002 to the first field has to clear the third.
  EXPECT_EQ(Set(0).m_BattleItemMstId3, 0);
  EXPECT_EQ(Dialog()->battle_item_param_view1.Get()->name.Get()->text, "Fire Bomb");
}

// An empty slot opens on the Recover tab with the empty text and no panel;
// closed at once it hands back 0 and stays empty.
TEST_F(EquipmentPickers, AnEmptySlotOpensOnRecoverAndStaysEmpty) {
  Own({100});
  Hold(4001, 3);
  OpenDialog();
  EquipmentBattleCardList* list = OpenCards(1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Type(), game::BattleItemType::Recover);
  EXPECT_TRUE(TabOn(list, 0));
  EXPECT_FALSE(TabOn(list, 1));
  EXPECT_TRUE(list->empty_text.Get()->activeSelf());
  EXPECT_FALSE(list->param_view.Get()->object().activeSelf());
  // Checked before the cursor, because CursorOn would also be false if the cell were missing.
  EXPECT_EQ(Cards(list), std::vector<int>{4001});
  EXPECT_FALSE(CursorOn(Card(list, 4001)));
  ClosePicker(*list);
  // All three fields are read, not just the second one that this picker serves, so a 0 or a card
  // written to a wrong slot shows up too.
  EXPECT_EQ(Set(0).m_BattleItemMstId1, 0);
  EXPECT_EQ(Set(0).m_BattleItemMstId2, 0);
  EXPECT_EQ(Set(0).m_BattleItemMstId3, 0);
}

// Skill cards are listed only on their own familiar's page.
TEST_F(EquipmentPickers, SkillCardsAreListedForTheirOwnFamiliarOnly) {
  Own({100, 200});
  Hold(4201, 1);
  Hold(4101, 1);
  OpenDialog();
  struct Case {
    std::string page;
    std::vector<int> skills;
  };
  // Own adds the sets in the order given, so page 1 is familiar 100 and page 2 is familiar 200.
  // Both skill cards are held throughout; only the page decides which one is listed.
  for (const Case& c : {Case{"1/2", {4101}}, Case{"2/2", {4201}}}) {
    ASSERT_EQ(PageText(), c.page);
    EquipmentBattleCardList* list = OpenCards(0);
    ASSERT_NE(list, nullptr);
    TapIn(*list, "Tabs/Tab3");
    EXPECT_EQ(list->Type(), game::BattleItemType::Skill);
    EXPECT_EQ(Cards(list), c.skills) << c.page;
    ClosePicker(*list);
    // Moves on to the next case's page; after the last case it merely wraps from 2/2 to 1/2.
    Page("RightButton");
  }
}

// A stack held at 0 is listed in grey and can be chosen.
TEST_F(EquipmentPickers, AStackHeldAtZeroIsGreyAndChoosable) {
  Own({100});
  // Adding an amount of 0 still leaves a stack in the save, which is what gets the card listed at
  // all.
  Hold(4003, 0);
  OpenDialog();
  EquipmentBattleCardList* list = OpenCards(2);
  ASSERT_NE(list, nullptr);
  EquipmentBattleCardListItem* tonic = Card(list, 4003);
  ASSERT_NE(tonic, nullptr);
  EXPECT_EQ(tonic->have_amount.Get()->text, "0");
  EXPECT_EQ(tonic->have_amount.Get()->color, EquipmentBattleCardListItem::kNoneHeldColor);
  TapCell(tonic);
  // A choice swaps the empty text for the parameter panel, even with none of the card in stock.
  EXPECT_TRUE(list->param_view.Get()->object().activeSelf());
  EXPECT_FALSE(list->empty_text.Get()->activeSelf());
  ClosePicker(*list);
  EXPECT_EQ(Set(0).m_BattleItemMstId3, 4003);
}

// A grid of two rows of two lists four of the five Recover cards held; a
// Select once closing has begun changes nothing.
TEST_F(EquipmentPickers, TheGridListsWhatItsPlacesHold) {
  Own({100});
  // Five cards for four places: in id order the last one, 4005, finds no cell.
  for (int item : {3001, 4001, 4003, 4004, 4005}) Hold(item, 1);
  Set(0).m_BattleItemMstId1 = 4001;
  EquipmentBattleCardList* list = nullptr;
  game::PrefabFactory::CreateFromResource(*world, EquipmentDialog::kBattleCardSelect,
                                          game::PrefabFactory::PrefabType::Equipment,
                                          [&](engine::SceneObject* o) {
                                            list = o->GetComponent<EquipmentBattleCardList>();
                                            // Two rows of two make the four places. The fields are
                                            // set inside the creation callback because the grid is
                                            // built from them afterwards; a later change would
                                            // miss it. With no dialog behind the window, the slot
                                            // and the familiar are handed over here as well.
                                            list->copy_dest.resize(2);
                                            list->copy_amount = {2, 2};
                                            list->SetCardIndex(0);
                                            list->SetTsukaimaID(100);
                                          });
  ASSERT_TRUE(world->RunUntil([&] { return list != nullptr && !list->Cells().empty(); }, 30));
  world->RunFrames(20);
  EXPECT_EQ(list->Cells().size(), 4u);
  EXPECT_EQ(Cards(list), (std::vector<int>{3001, 4001, 4003, 4004}));
  EXPECT_TRUE(CursorOn(Card(list, 4001)));
  EXPECT_FALSE(list->item_source.Get()->activeSelf()) << "the source is hidden";
  TapIn(*list, "CloseButton");
  // Calls Select directly, since the rule must hold without relying on the tap being blocked. Card
  // 3001 is listed and could be chosen a moment earlier, yet the value stays at slot 0's 4001.
  list->Select(3001);
  EXPECT_EQ(list->CurrentValue(), 4001);
}

// Bad content: a stack whose item has no MstItem row is listed in a cell
// left unfilled (no card to choose); a cell source without its cell
// component gives no cells, logged.
TEST_F(EquipmentPickers, BadRowsAndBadSourcesLeaveCellsEmpty) {
  Own({100});
  for (int item : {3001, 4001, 4004, 4005}) Hold(item, 1);
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/MstItem.json");
  // Starts as an explicit array so that the kept rows are dumped in the same shape as the content
  // file.
  nlohmann::json rows = nlohmann::json::array();
  for (auto& r : nlohmann::json::parse(in))
    if (r["mst_id"] != 4004) rows.push_back(r);
  // Replaces the table for this test's world before any picker is created, so the grid meets a
  // held stack of 4004 without its row.
  ASSERT_TRUE(world->State<game::MasterTables>().SetMaster("MstItem", rows.dump()));

  struct Case {
    bool bad_source;
    std::vector<int> cards;
    int shown_cells;
  };
  // In the first case four cells are active but only three have a card id: the one for 4004 keeps
  // 0 and Listed drops it. The good source goes first because the log is not cleared between
  // cases, and the error of the bad one would still be found.
  for (const Case& c : {Case{false, {3001, 4001, 4005}, 4}, Case{true, {}, 0}}) {
    EquipmentBattleCardList* list = nullptr;
    game::PrefabFactory::CreateFromResource(*world, EquipmentDialog::kBattleCardSelect,
                                            game::PrefabFactory::PrefabType::Equipment,
                                            [&](engine::SceneObject* o) {
                                              list = o->GetComponent<EquipmentBattleCardList>();
                                              // The thumbnail's object stands in as a source that
                                              // exists but carries no cell component.
                                              if (c.bad_source)
                                                list->item_source = &list->thumbnail.Get()->object();
                                            });
    // Waits for the window only, not for its cells, since the second case never gets any; the
    // frames after it give the grid time to be built.
    ASSERT_TRUE(world->RunUntil([&] { return list != nullptr; }, 30));
    world->RunFrames(2);
    int shown = 0;
    for (const auto& ref : list->Cells()) shown += ref.Get()->object().activeSelf() ? 1 : 0;
    EXPECT_EQ(Cards(list), c.cards);
    EXPECT_EQ(shown, c.shown_cells);
    EXPECT_EQ(world.log.Contains(engine::LogLevel::Error, "has no cell component"), c.bad_source);
    world->Destroy(&list->object());
    world->RunFrames(1);
  }
}

// The familiar picker: choosing familiar 300 shows its page and saves at
// once; a tap on the model plays an attack or hurt motion, then Idle.
TEST_F(EquipmentPickers, ChoosingAFamiliarJumpsToItsPageAndSaves) {
  Own({100, 200, 300});
  OpenDialog();
  auto* list = OpenPicker<EquipmentTsukaimaList>("FamiliarButton", EquipmentDialog::kTsukaimaSelect);
  ASSERT_NE(list, nullptr);
  using Item = game::EquipmentTsukaimaListItem;
  EXPECT_EQ(Listed(list->Cells(), &Item::mst_id), (std::vector<int>{100, 200, 300}));
  EXPECT_TRUE(CursorOn(CellOf(list->Cells(), &Item::mst_id, 100)));
  // The first model has to be there before the choice, or the check below could not show that it
  // is removed.
  ASSERT_TRUE(world->RunUntil([&] { return list->TsukaimaAnime() != nullptr; }, 30));
  TapCell(CellOf(list->Cells(), &Item::mst_id, 300));
  EXPECT_EQ(list->param_view.Get()->name.Get()->text, "Volt");
  ASSERT_TRUE(world->RunUntil([&] { return list->TsukaimaAnime() != nullptr; }, 30));
  // One more frame before the children are counted, so that the replaced model has left the root.
  world->RunFrames(1);
  std::vector<std::string> models;
  for (engine::SceneObject* m : list->anime_root.Get()->children()) models.push_back(m->name());
  EXPECT_EQ(models, std::vector<std::string>{"TsukaimaChara000300"}) << "the first model is gone";
  EXPECT_EQ(list->TsukaimaAnime()->object().LocalScale().x, list->tsukaima_scale);

  game::TsukaimaAnimator* anime = list->TsukaimaAnime();
  TapIn(*list, "ModelArea");
  // Which of the three motions plays is left open, so each is accepted; Idle must be queued behind
  // it.
  EXPECT_TRUE(anime->NowType == Anime::Damage || anime->NowType == Anime::Skill_A ||
              anime->NowType == Anime::Skill_B);
  EXPECT_EQ(anime->StackAnimes(), std::vector<Anime>{Anime::Idle});
  ASSERT_TRUE(world->RunUntil([&] { return anime->NowType == Anime::Idle; }, 120)) << "then Idle";

  ClosePicker(*list);
  EXPECT_EQ(PageText(), "3/3");
  EXPECT_EQ(Current(), 300);
  // Reads the file anew instead of the save in memory, while the dialog is still open.
  EXPECT_EQ(SavedCurrent(), 300) << "saved before the dialog closes";
}

// A familiar not owned is masked and takes no tap.
TEST_F(EquipmentPickers, AFamiliarNotOwnedTakesNoTap) {
  Own({100, 300});
  OpenDialog();
  auto* list = OpenPicker<EquipmentTsukaimaList>("FamiliarButton", EquipmentDialog::kTsukaimaSelect);
  ASSERT_NE(list, nullptr);
  using Item = game::EquipmentTsukaimaListItem;
  // The grid lists familiars that are not owned too, so 200 has a cell although only 100 and 300
  // were joined.
  Item* marina = CellOf(list->Cells(), &Item::mst_id, 200);
  ASSERT_NE(marina, nullptr);
  EXPECT_FALSE(marina->IsHave);
  EXPECT_TRUE(marina->not_have_mask.Get()->activeSelf());
  TapCell(marina);
  // The direct call shows that Select itself refuses the familiar, not just the cell's button.
  list->Select(200);
  EXPECT_FALSE(CursorOn(marina));
  EXPECT_TRUE(CursorOn(CellOf(list->Cells(), &Item::mst_id, 100)));
  EXPECT_EQ(list->CurrentValue(), 100);
  ClosePicker(*list);
  EXPECT_EQ(PageText(), "1/2");
  EXPECT_EQ(Current(), 100);
}

// Familiar 100's magic picker lists its three magics (not its card magic);
// the one whose item came with it is held, the others masked until their
// items are held; the choice is written into the page's set.
TEST_F(EquipmentPickers, TheMagicPickerListsTheFamiliarsMagics) {
  Own({100});
  OpenDialog();
  using Item = game::EquipmentTsukaimaMagicListItem;
  auto* list = OpenPicker<EquipmentTsukaimaMagicList>("MagicButton", EquipmentDialog::kTsukaimaMagicSelect);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Listed(list->Cells(), &Item::mst_magic_id), (std::vector<int>{10001, 10011, 10012}));
  std::vector<bool> held;
  for (const auto& c : list->Cells()) held.push_back(c.Get()->IsHave);
  // In cell order, so only the middle magic, 10011, is held: its item was added when Own joined
  // the familiar.
  EXPECT_EQ(held, (std::vector<bool>{false, true, false}));
  Item* inferno = CellOf(list->Cells(), &Item::mst_magic_id, 10012);
  EXPECT_TRUE(inferno->not_have_mask.Get()->activeSelf());
  TapCell(inferno);
  EXPECT_EQ(list->CurrentValue(), 10011);
  EXPECT_TRUE(CursorOn(CellOf(list->Cells(), &Item::mst_magic_id, 10011)));
  ClosePicker(*list);
  EXPECT_EQ(Set(0).m_MagicMstId, 10011);

  // Item 11012 belongs to magic 10012. It is added between two openings, so the new window builds
  // its cells with the magic held.
  Hold(11012, 1);
  list = OpenPicker<EquipmentTsukaimaMagicList>("MagicButton", EquipmentDialog::kTsukaimaMagicSelect);
  ASSERT_NE(list, nullptr);
  TapCell(CellOf(list->Cells(), &Item::mst_magic_id, 10012));
  ClosePicker(*list);
  EXPECT_EQ(Set(0).m_MagicMstId, 10012);
}

// Each weapon picker lists its kind's magics and writes its own field.
TEST_F(EquipmentPickers, EachWeaponPickerWritesItsOwnField) {
  // The item and the magic have different ids: holding item 7002 is what lets magic 1002 be
  // chosen. The member pointer names the one field that the picker may write.
  struct Case {
    const char* button;
    std::vector<int> listed;
    int item;
    int chosen;
    int game::PlayerEquipment::*field;
  };
  const std::vector<Case> cases = {
      {"SwordButton", {1001, 1002}, 7002, 1002, &game::PlayerEquipment::m_SwordMstId},
      {"ArrowButton", {2001, 2002}, 8002, 2002, &game::PlayerEquipment::m_ArrowMstId},
      {"ShieldButton", {3001, 3002}, 9002, 3002, &game::PlayerEquipment::m_ShieldMstId},
  };
  Own({100});
  for (const Case& c : cases) Hold(c.item, 1);
  OpenDialog();
  using Item = game::EquipmentBaseMagicListItem;
  for (const Case& c : cases) {
    // A copy, because Set returns a reference to the live set. It is taken anew for each case, as
    // the earlier choices stay in the set.
    const game::PlayerEquipment before = Set(0);
    auto* list = OpenPicker<EquipmentBaseMagicList>(c.button, EquipmentDialog::kBaseMagicSelect);
    ASSERT_NE(list, nullptr) << c.button;
    EXPECT_EQ(Listed(list->Cells(), &Item::mst_weapon_id), c.listed) << c.button;
    TapCell(CellOf(list->Cells(), &Item::mst_weapon_id, c.chosen));
    ClosePicker(*list);
    game::PlayerEquipment expected = before;
    expected.*c.field = c.chosen;
    // Comparing the whole set also shows that the other fields were left alone: after the sword
    // picker only m_SwordMstId may differ, now 1002.
    EXPECT_EQ(Set(0), expected) << c.button;
  }
}

}  // namespace
}  // namespace menus_test
