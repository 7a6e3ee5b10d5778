/*
 * Builds a grid of the basic magics of one kind and tracks which of them is chosen. Start filters
 * the master table by type_, so the type has to be set before it runs; it then takes the current
 * set's magic as the result, marks it and shows it. A click goes through OnClickIcon to Select,
 * which stores the id that CurrentValue returns and refreshes the panel and thumbnail. Once the
 * list is closing, neither of them changes anything.
 */
#include "game/menus/equipment/EquipmentBaseMagicList.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/frame/OwnerBound.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/menus/panels/BasicMagicParamView.h"

namespace game {

// Two ids of the row are in play: the magic's own id is what the picker compares and returns, the
// item id is what the inherited display is given.
void EquipmentBaseMagicListItem::SetData(const MstBasicMagic& row) {
  mst_weapon_id = row.mst_id;
  ShowItem(row.item_id);
}

void EquipmentBaseMagicListItem::Describe(engine::TypeBuilder<EquipmentBaseMagicListItem>& t) {
  t.Base<EquipmentItemListItem>();
}

int EquipmentBaseMagicList::GetNowEquipment() const {
  const PlayerEquipment* now = PlayerEquipmentManager::GetNowEquipment(world());
  if (now == nullptr) return 0;
  switch (type_) {
    case BasicMagicType::Sword:
      return now->m_SwordMstId;
    case BasicMagicType::Arrow:
      return now->m_ArrowMstId;
    case BasicMagicType::Shield:
      return now->m_ShieldMstId;
    default:
      return 0;
  }
}

void EquipmentBaseMagicList::Start() {
  std::vector<const MstBasicMagic*> entries;
  for (const MstBasicMagic& row : world().State<MasterTables>().Instance<MstBasicMagic>().DataList())
    if (row.magic_type == type_) entries.push_back(&row);
  cells_ = BuildGrid<EquipmentBaseMagicListItem>(
      entries.size(), [&](EquipmentBaseMagicListItem& cell, std::size_t entry) {
        cell.SetData(*entries[entry]);
        // The handler keeps a Ref to the cell and not a pointer, so a click after the cell is gone
        // finds null and does nothing.
        cell.SetOnClick(BindToOwner(
            *this, [c = engine::Ref<EquipmentBaseMagicListItem>(&cell)](EquipmentBaseMagicList& list) {
              if (EquipmentBaseMagicListItem* item = c.Get()) list.OnClickIcon(*item);
            }));
      });
  // A value without a cell stays the result, so closing changes nothing.
  current_weapon_id_ = GetNowEquipment();
  SetCursors(current_weapon_id_);
  Select(current_weapon_id_);
}

EquipmentBaseMagicListItem* EquipmentBaseMagicList::CellOf(int id) const {
  for (const auto& ref : cells_)
    if (EquipmentBaseMagicListItem* cell = ref.Get(); cell != nullptr && cell->mst_weapon_id == id)
      return cell;
  return nullptr;
}

// An id that no cell carries clears all the cursors.
void EquipmentBaseMagicList::SetCursors(int id) {
  for (const auto& ref : cells_)
    if (EquipmentBaseMagicListItem* cell = ref.Get()) cell->SetCursor(cell->mst_weapon_id == id);
}

void EquipmentBaseMagicList::OnClickIcon(EquipmentBaseMagicListItem& cell) {
  // Only clicks are checked against IsHave; Start calls Select directly, so the equipped magic is
  // shown even when its item is not held.
  if (!cell.IsHave || IsClosing()) return;
  SetCursors(cell.mst_weapon_id);
  Select(cell.mst_weapon_id);
}

void EquipmentBaseMagicList::Select(int id) {
  if (IsClosing()) return;
  EquipmentBaseMagicListItem* cell = CellOf(id);
  if (cell == nullptr) return;
  current_weapon_id_ = id;
  engine::World& w = world();
  if (BasicMagicParamView* panel = param_view.Get())
    panel->SetBasicMagic(id, PlayerEquipmentManager::GetNowTsukaima(w),
                         PlayerEquipmentManager::GetNowEquipment(w));
  if (ItemIcon* thumb = thumbnail.Get()) thumb->SetIconWithoutFrame(cell->mst_item_id);
}

void EquipmentBaseMagicList::Describe(engine::TypeBuilder<EquipmentBaseMagicList>& t) {
  t.Base<EquipmentListBase>().Field("param_view", &EquipmentBaseMagicList::param_view);
}

}  // namespace game
