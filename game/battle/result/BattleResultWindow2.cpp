/*
 * Serves the drop list and closes the window. The list asks OnUpdate for a row, which cuts that
 * row's slice out of the item pointers and hands it to the row component; the cells then read and
 * set the opened flags kept here by item index. Those flags outlive the recycled row objects.
 */
#include "game/battle/result/BattleResultWindow2.h"

#include <algorithm>
#include <span>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/TweenAnimation.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/result/BattleResultDropItem.h"

namespace game {

// The first frame the window is shown, once its whole tree is awake.
void BattleResultWindow2::Start() { StartSequence(); }

bool BattleResultWindow2::ItemOpened(int index) const {
  // An index outside the list counts as not opened, and SetItemOpened ignores it.
  return index >= 0 && index < static_cast<int>(item_opened_list_.size()) &&
         item_opened_list_[static_cast<std::size_t>(index)];
}

void BattleResultWindow2::SetItemOpened(int index) {
  if (index >= 0 && index < static_cast<int>(item_opened_list_.size()))
    item_opened_list_[static_cast<std::size_t>(index)] = true;
}

void BattleResultWindow2::OnUpdate(engine::SceneObject& row, int r) {
  if (r < 0 || r >= list_item_count_) return;
  BattleResultDropItem* drop = row.GetComponent<BattleResultDropItem>();
  if (drop == nullptr) {
    world().log().Error("BattleResultWindow2: the list row '" + row.Path() + "' has no BattleResultDropItem");
    return;
  }
  // Must be the same row width that StartSequence used for list_item_count_; otherwise first could
  // pass the end of the items.
  const int per_row = std::max(1, list_horizontal_amount);
  const int n = static_cast<int>(drop_item_ptrs_.size());
  const int first = r * per_row;
  // The last row may be short: with 10 items and 4 per row, row 2 starts at 8 and ends at 10, so
  // it gets two items.
  const int end = std::min(first + per_row, n);
  drop->SetDatas(*this, std::span<const MstItem* const>(drop_item_ptrs_).subspan(first, end - first), first);
}

void BattleResultWindow2::Close() {
  BattleResultController* result = BattleResultController::Instance(world());
  if (result == nullptr || result->state() != BattleResultController::State::Result2) return;
  result->CloseResult2();
  if (engine::TweenAnimation* anime = close_animation.Get())
    anime->Play();
  else
    result->FinishResult2();
}

}  // namespace game
