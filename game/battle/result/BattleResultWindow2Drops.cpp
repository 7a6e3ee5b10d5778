/*
 * Prepares the window's data and then starts its display. The player's dropped ids become item
 * copies, opened flags and pointers that share one index; the row count follows from them, the
 * list is bound, and the count-up routine starts last.
 */
#include <algorithm>
#include <optional>

#include "engine/core/World.h"
#include "engine/ui/ScrollView.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/result/BattleResultWindow2.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"

namespace game {

void BattleResultWindow2::StartSequence() {
  engine::World& w = world();
  drop_items_.clear();
  item_opened_list_.clear();
  const Scene_Battle* scene = Scene_Battle::Instance(w);
  const BattlePlayerController* player = scene ? scene->GetCurrentPlayer() : nullptr;
  if (player != nullptr) {
    const MasterTables& tables = w.State<MasterTables>();
    int i = 0;
    for (int id : player->DropItemIds()) {
      const MstItem* row = tables.Get<MstItem>(id);
      // An unknown id still takes a place, so the three lists stay aligned.
      drop_items_.push_back(row ? std::optional<MstItem>(*row) : std::nullopt);
      // With the default 8, items 0 to 7 open a box and later ones count as opened from the start.
      item_opened_list_.push_back(i >= opend_item_index);
      ++i;
    }
  }
  drop_item_ptrs_.clear();
  // Pointers are taken only once drop_items_ is full: growing the vector moves its elements and
  // would leave earlier pointers dangling.
  for (const auto& item : drop_items_) drop_item_ptrs_.push_back(item ? &*item : nullptr);

  const int per_row = std::max(1, list_horizontal_amount);
  const int n = static_cast<int>(drop_items_.size());
  // Rounds up: 10 items at 4 per row give 13 / 4 = 3 rows, and no items give 0.
  list_item_count_ = (n + per_row - 1) / per_row;
  if (engine::RecyclingList* list = list_view.Get()) {
    const engine::Ref<BattleResultWindow2> self(this);
    // Set before the count, because setting the count binds rows. The Ref lets a late call find
    // the window gone.
    list->SetBinder([self](engine::SceneObject& row, int r) {
      if (BattleResultWindow2* window = self.Get()) window->OnUpdate(row, r);
    });
    list->SetItemCount(list_item_count_);
  }
  if (engine::SceneObject* none = no_drop_item_text.Get()) none->SetActive(list_item_count_ == 0);
  StartRoutine(CoUpdateJewelAndExp());
}

}  // namespace game
