/*
 * Builds a grid of one familiar's magics and keeps the chosen magic id for CurrentValue.
 * SetTsukaimaID has to be called before Start, which filters the master table by that id, makes
 * the cells and selects the magic of the current equipment set. A click passes OnClickIcon, which
 * refuses magics whose item is not held, then SetCursors and Select. Two ids travel with a cell:
 * the magic id identifies the choice, while the item id decides ownership and the icon.
 */
#include "game/menus/equipment/EquipmentTsukaimaMagicList.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/frame/OwnerBound.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/menus/panels/TsukaimaMagicParamView.h"

namespace game {

void EquipmentItemListItem::ShowItem(int item_id) {
  mst_item_id = item_id;
  // The presence of an item record is enough to count as held; its amount is not examined here.
  IsHave = world().State<GlobalData>().SaveData.itemData.SearchItem(item_id) != nullptr;
  if (engine::SceneObject* mask = not_have_mask.Get()) mask->SetActive(!IsHave);
  // The icon is released when the item is not held, so a reused cell does not keep an earlier
  // picture.
  if (ItemIcon* i = icon.Get()) {
    if (IsHave)
      i->SetIcon(item_id);
    else
      i->ReleaseIcon();
  }
}

void EquipmentItemListItem::Describe(engine::TypeBuilder<EquipmentItemListItem>& t) {
  t.Base<EquipmentListItemBase>()
      .Field("icon", &EquipmentItemListItem::icon)
      .Field("not_have_mask", &EquipmentItemListItem::not_have_mask);
}

void EquipmentTsukaimaMagicListItem::SetData(const MstTsukaimaMagic& row) {
  mst_magic_id = row.mst_id;
  ShowItem(row.item_mst_id);
}

void EquipmentTsukaimaMagicListItem::Describe(engine::TypeBuilder<EquipmentTsukaimaMagicListItem>& t) {
  t.Base<EquipmentItemListItem>();
}

void EquipmentTsukaimaMagicList::Start() {
  engine::World& w = world();
  // Pointers into the master table's rows, used while the grid is built and then dropped; the
  // cells keep just the ids.
  std::vector<const MstTsukaimaMagic*> entries;
  for (const MstTsukaimaMagic& row : w.State<MasterTables>().Instance<MstTsukaimaMagic>().DataList())
    if (row.tsukaima_mst_id == tsukaima_id_ && row.category == SkillCategory::Magic) entries.push_back(&row);
  cells_ = BuildGrid<EquipmentTsukaimaMagicListItem>(entries.size(), [&](EquipmentTsukaimaMagicListItem& cell,
                                                                         std::size_t entry) {
    cell.SetData(*entries[entry]);
    // The cell is captured as a Ref and resolved on click, so a destroyed cell turns the click
    // into a no-op.
    cell.SetOnClick(BindToOwner(
        *this, [c = engine::Ref<EquipmentTsukaimaMagicListItem>(&cell)](EquipmentTsukaimaMagicList& list) {
          if (EquipmentTsukaimaMagicListItem* item = c.Get()) list.OnClickIcon(*item);
        }));
  });
  const PlayerEquipment* now = PlayerEquipmentManager::GetNowEquipment(w);
  // Without a current set the magic is 0, which goes through the same path as an id that has no
  // cell.
  const int magic = now != nullptr ? now->m_MagicMstId : 0;
  // A value without a cell stays the result, so closing changes nothing.
  current_magic_id_ = magic;
  SetCursors(magic);
  Select(magic);
}

// Returns the first living cell with this magic id, or null, which Select uses to reject ids
// outside the grid.
EquipmentTsukaimaMagicListItem* EquipmentTsukaimaMagicList::CellOf(int id) const {
  for (const auto& ref : cells_)
    if (EquipmentTsukaimaMagicListItem* cell = ref.Get(); cell != nullptr && cell->mst_magic_id == id)
      return cell;
  return nullptr;
}

void EquipmentTsukaimaMagicList::SetCursors(int id) {
  for (const auto& ref : cells_)
    if (EquipmentTsukaimaMagicListItem* cell = ref.Get()) cell->SetCursor(cell->mst_magic_id == id);
}

void EquipmentTsukaimaMagicList::OnClickIcon(EquipmentTsukaimaMagicListItem& cell) {
  // Ownership is tested here and not in Select, so an equipped magic whose item is not held can
  // still be shown by Start but not picked by a click.
  if (!cell.IsHave || IsClosing()) return;
  SetCursors(cell.mst_magic_id);
  Select(cell.mst_magic_id);
}

void EquipmentTsukaimaMagicList::Select(int id) {
  if (IsClosing()) return;
  EquipmentTsukaimaMagicListItem* cell = CellOf(id);
  // An id without a cell changes neither the result nor the panel nor the thumbnail.
  if (cell == nullptr) return;
  current_magic_id_ = id;
  if (TsukaimaMagicParamView* panel = param_view.Get()) panel->SetTsukaimaMagic(id);
  // The thumbnail needs the item id, whereas the panel above takes the magic id.
  if (ItemIcon* thumb = thumbnail.Get()) thumb->SetIconWithoutFrame(cell->mst_item_id);
}

void EquipmentTsukaimaMagicList::Describe(engine::TypeBuilder<EquipmentTsukaimaMagicList>& t) {
  t.Base<EquipmentListBase>().Field("param_view", &EquipmentTsukaimaMagicList::param_view);
}

}  // namespace game
