/*
 * Fills one drop cell and runs its opening. SetData resets the cell, then asks the window whether
 * the item at this index was already opened. If not, two separate routines bring in the icon and
 * the box; otherwise the icon appears at once at a reduced scale. The routine ids kept here let
 * the next SetData stop an opening that is still running in a recycled cell.
 */
#include "game/battle/result/BattleResultDropItemSolo.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/battle/result/BattleResultBoxOpenAnimater.h"
#include "game/battle/result/BattleResultWindow2.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/icons/ItemIcon.h"

namespace game {

BattleResultBoxOpenAnimater* BattleResultDropItemSolo::BoxOf(int rarity) const {
  switch (rarity) {
    case 1:
      return box1_root.Get();
    case 2:
      return box2_root.Get();
    case 3:
      return box3_root.Get();
    // Another rarity has no box: CoBox then opens nothing, while CoIcon still brings in the icon.
    default:
      return nullptr;
  }
}

void BattleResultDropItemSolo::SetData(BattleResultWindow2& window, const MstItem* item, int index) {
  for (int r = 1; r <= 3; ++r)
    if (BattleResultBoxOpenAnimater* box = BoxOf(r)) box->object().SetActive(false);
  if (item == nullptr) {
    object().SetActive(false);
    return;
  }
  index_ = index;
  // A routine left from the previous item would show its box or icon over the new one. Id 0 means
  // none is running, so both routines clear their id as they end.
  if (icon_routine_ != 0) StopRoutine(icon_routine_);
  if (box_routine_ != 0) StopRoutine(box_routine_);
  icon_routine_ = box_routine_ = 0;
  object().SetActive(true);
  ItemIcon* item_icon = icon.Get();
  if (item_icon != nullptr) {
    // Set while shown, so that the icon's load can run; hidden right after.
    item_icon->SetIcon(item->mst_id);
    item_icon->object().SetActive(false);
  }
  if (engine::Text* t = amount_text.Get()) t->object().SetActive(false);
  if (!window.ItemOpened(index)) {
    icon_routine_ = StartRoutine(CoIcon());
    box_routine_ = StartRoutine(CoBox(item->rarity));
    // Marked when the opening starts, not when it ends, so a rebind halfway through shows the item
    // as opened.
    window.SetItemOpened(index);
  } else if (item_icon != nullptr) {
    item_icon->object().SetActive(true);
    item_icon->object().SetLocalScale({kOpenedIconScale, kOpenedIconScale, 1});
  }
}

engine::Routine BattleResultDropItemSolo::CoIcon() {
  co_await engine::Seconds(box_open_wait);
  if (ItemIcon* item_icon = icon.Get()) item_icon->object().SetActive(true);
  icon_routine_ = 0;
}

engine::Routine BattleResultDropItemSolo::CoBox(int rarity) {
  // Staggers the boxes along the list: at 0.02 per index, item 7 opens after 0.14 seconds.
  co_await engine::Seconds(static_cast<double>(index_) * box_open_interval);
  if (BattleResultBoxOpenAnimater* box = BoxOf(rarity)) {
    box->object().SetActive(true);
    box->PlayAnime();
  }
  box_routine_ = 0;
}

void BattleResultDropItemSolo::Describe(engine::TypeBuilder<BattleResultDropItemSolo>& t) {
  using C = BattleResultDropItemSolo;
  t.Field("box1_root", &C::box1_root)
      .Field("box2_root", &C::box2_root)
      .Field("box3_root", &C::box3_root)
      .Field("icon", &C::icon)
      .Field("amount_text", &C::amount_text)
      .Field("box_open_wait", &C::box_open_wait)
      .Field("box_open_interval", &C::box_open_interval);
}

}  // namespace game
