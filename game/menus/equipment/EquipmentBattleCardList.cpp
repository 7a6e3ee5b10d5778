/*
 * Lists owned battle cards on tabs and tracks the one chosen for a slot. Start creates a fixed
 * pool of cells, copies the card stacks once, reads the slot's current card, then calls TabChange
 * and Select in that order. TabChange refills the same cells from the copied stacks and hides the
 * rest, while current_item_id_ survives tab changes so that the cursor returns with its card.
 * Clicks go through OnClickIcon to Select, which stores the id and shows the card's panel. Slot
 * index and familiar id have to be set before Start, which already uses both.
 */
#include "game/menus/equipment/EquipmentBattleCardList.h"

#include <array>
#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/OwnerBound.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/frame/widgets/TabButton.h"
#include "game/menus/panels/BattleItemParamView.h"

namespace game {

namespace {

// The first card row of an item, in table order; null when none.
const MstBattleItem* CardOfItem(const MasterTables& tables, int item_id) {
  for (const MstBattleItem& row : tables.Instance<MstBattleItem>().DataList())
    if (row.item_id == item_id) return &row;
  return nullptr;
}

// The position in this array is the tab index OnClickTab receives. TabChange goes the other way by
// arithmetic, value minus 1, so this order and the enum's values have to agree.
constexpr std::array<BattleItemType, 4> kTabTypes = {BattleItemType::Recover, BattleItemType::Attack,
                                                     BattleItemType::Equip, BattleItemType::Skill};

}  // namespace

void EquipmentBattleCardListItem::SetData(const ItemCoreData& stack) {
  // Cells are reused across tabs, so the old card is wiped first; if a row is missing below, the
  // cell is left blank with card_id 0, which OnClickIcon ignores.
  Clear();
  const MasterTables& tables = world().State<MasterTables>();
  const MstItem* item = tables.Get<MstItem>(stack.mst_id);
  const MstBattleItem* card = CardOfItem(tables, stack.mst_id);
  if (item == nullptr || card == nullptr) return;
  card_id = card->mst_id;
  item_id = item->mst_id;
  if (ItemIcon* i = icon.Get()) i->SetIcon(item_id);
  if (engine::Text* t = have_amount.Get()) {
    // The colour is set on each fill because Clear resets only the text; a cell that was grey for
    // an amount of 0 would otherwise stay grey for the next stack.
    t->color = stack.amount != 0 ? engine::Color{1, 1, 1, 1} : kNoneHeldColor;
    t->text = std::to_string(stack.amount);
  }
  if (engine::Text* t = take_amount.Get()) t->text = std::to_string(card->take_amount);
}

void EquipmentBattleCardListItem::Clear() {
  card_id = 0;
  item_id = 0;
  if (ItemIcon* i = icon.Get()) i->ReleaseIcon();
  if (engine::Text* t = have_amount.Get()) t->text = "";
  if (engine::Text* t = take_amount.Get()) t->text = "";
  SetCursor(false);
  SetEquiped(false);
}

void EquipmentBattleCardListItem::SetEquiped(bool on) {
  if (engine::SceneObject* mark = equiped.Get()) mark->SetActive(on);
}

void EquipmentBattleCardListItem::Describe(engine::TypeBuilder<EquipmentBattleCardListItem>& t) {
  using T = EquipmentBattleCardListItem;
  t.Base<EquipmentListItemBase>()
      .Field("icon", &T::icon)
      .Field("equiped", &T::equiped)
      .Field("have_amount", &T::have_amount)
      .Field("take_amount", &T::take_amount);
}

void EquipmentBattleCardList::Start() {
  std::size_t places = 0;
  // A count of 0 or less adds no places: counts of 6, -1 and 4 would give 10.
  for (int n : copy_amount) places += n > 0 ? static_cast<std::size_t>(n) : 0;
  cells_ =
      BuildGrid<EquipmentBattleCardListItem>(places, [&](EquipmentBattleCardListItem& cell, std::size_t) {
        cell.Clear();
        cell.object().SetActive(false);
        cell.SetOnClick(BindToOwner(
            *this, [c = engine::Ref<EquipmentBattleCardListItem>(&cell)](EquipmentBattleCardList& list) {
              if (EquipmentBattleCardListItem* item = c.Get()) list.OnClickIcon(*item);
            }));
      });
  engine::World& w = world();
  // The stacks are copied by value, so tab changes show the amounts held when the list opened and
  // do not depend on pointers into the inventory.
  for (const ItemCoreData* stack : PlayerItemManager::GetBattleCards(w)) item_list_.push_back(*stack);

  const PlayerEquipment* now = PlayerEquipmentManager::GetNowEquipment(w);
  const std::array<int, 3> slots =
      now != nullptr
          ? std::array<int, 3>{now->m_BattleItemMstId1, now->m_BattleItemMstId2, now->m_BattleItemMstId3}
          : std::array<int, 3>{};
  current_item_id_ = battle_card_index_ >= 0 && battle_card_index_ < 3
                         ? slots[static_cast<std::size_t>(battle_card_index_)]
                         : 0;
  const MstBattleItem* card = w.State<MasterTables>().Get<MstBattleItem>(current_item_id_);
  // Has to follow the assignment of current_item_id_, which TabChange compares for the cursor, and
  // come before Select, which finds only cells that are already filled and active. A stored id
  // without a card row opens Recover too; Select then finds no cell and the id stays the result.
  TabChange(current_item_id_ != 0 && card != nullptr ? card->type : BattleItemType::Recover);
  Select(current_item_id_);
}

void EquipmentBattleCardList::OnClickTab(int index) {
  if (index < 0 || index >= static_cast<int>(kTabTypes.size())) return;
  TabChange(kTabTypes[static_cast<std::size_t>(index)]);
}

void EquipmentBattleCardList::TabChange(BattleItemType type) {
  type_ = type;
  const int value = static_cast<int>(type);
  // A type whose value is 3 sets tab index 2; a value outside 1 to 4 leaves the tab highlight
  // alone, though the cells are still refilled for it.
  if (value >= 1 && value <= 4)
    if (TabButtonGroup* tabs = tab_group.Get()) tabs->SetIndex(value - 1);
  std::size_t next = 0;
  for (const ItemCoreData& stack : item_list_) {
    if (next >= cells_.size()) break;  // more cards than places: the rest are not listed
    if (!IsBattleItemTab(stack.mst_id, type)) continue;
    EquipmentBattleCardListItem* cell = cells_[next++].Get();
    if (cell == nullptr) continue;
    cell->object().SetActive(true);
    // SetData clears the cursor and the equipped mark, so both are set after it.
    cell->SetData(stack);
    cell->SetCursor(cell->card_id != 0 && cell->card_id == current_item_id_);
    cell->SetEquiped(GetIsEquiped(cell->card_id));
  }
  for (; next < cells_.size(); ++next)
    if (EquipmentBattleCardListItem* cell = cells_[next].Get()) {
      cell->Clear();
      cell->object().SetActive(false);
    }
}

bool EquipmentBattleCardList::IsBattleItemTab(int item_id, BattleItemType type) const {
  const MstBattleItem* card = CardOfItem(world().State<MasterTables>(), item_id);
  if (card == nullptr || card->type != type) return false;
  return type != BattleItemType::Skill || card->use_tsukaima == tsukaima_id_;
}

bool EquipmentBattleCardList::GetIsEquiped(int card_id) const {
  if (card_id == 0 || world().State<MasterTables>().Get<MstBattleItem>(card_id) == nullptr) return false;
  const PlayerEquipment* now = PlayerEquipmentManager::GetNowEquipment(world());
  return now != nullptr && (now->m_BattleItemMstId1 == card_id || now->m_BattleItemMstId2 == card_id ||
                            now->m_BattleItemMstId3 == card_id);
}

// An inactive cell does not count, so a card listed on another tab has no cell here and cannot be
// selected until its tab is open.
EquipmentBattleCardListItem* EquipmentBattleCardList::CellOf(int card_id) const {
  for (const auto& ref : cells_)
    if (EquipmentBattleCardListItem* cell = ref.Get();
        cell != nullptr && cell->object().activeSelf() && cell->card_id == card_id)
      return cell;
  return nullptr;
}

void EquipmentBattleCardList::OnClickIcon(EquipmentBattleCardListItem& cell) {
  if (cell.card_id == 0 || IsClosing()) return;
  for (const auto& ref : cells_)
    if (EquipmentBattleCardListItem* other = ref.Get()) other->SetCursor(other->card_id == cell.card_id);
  Select(cell.card_id);
}

void EquipmentBattleCardList::Select(int id) {
  if (IsClosing()) return;
  if (id == 0) {
    if (BattleItemParamView* panel = param_view.Get()) panel->object().SetActive(false);
    if (engine::SceneObject* text = empty_text.Get()) text->SetActive(true);
    return;
  }
  EquipmentBattleCardListItem* cell = CellOf(id);
  // Without a visible cell the id, panel and thumbnail stay as they were, so CurrentValue still
  // returns the earlier value.
  if (cell == nullptr) return;
  if (BattleItemParamView* panel = param_view.Get()) panel->object().SetActive(true);
  if (engine::SceneObject* text = empty_text.Get()) text->SetActive(false);
  current_item_id_ = id;
  if (BattleItemParamView* panel = param_view.Get()) panel->SetBattleCard(id);
  if (ItemIcon* thumb = thumbnail.Get()) thumb->SetIconWithoutFrame(cell->item_id);
}

void EquipmentBattleCardList::Describe(engine::TypeBuilder<EquipmentBattleCardList>& t) {
  using T = EquipmentBattleCardList;
  t.Base<EquipmentListBase>()
      .Field("param_view", &T::param_view)
      .Field("empty_text", &T::empty_text)
      .Field("tab_group", &T::tab_group)
      .Action("OnClickTab", &T::OnClickTab);
}

}  // namespace game
