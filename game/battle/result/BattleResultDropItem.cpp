#include "game/battle/result/BattleResultDropItem.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/battle/result/BattleResultDropItemSolo.h"
#include "game/battle/result/BattleResultWindow2.h"

namespace game {

void BattleResultDropItem::SetDatas(BattleResultWindow2& window, std::span<const MstItem* const> row_items,
                                    int first) {
  const int count = static_cast<int>(row_items.size());
  if (bound_window_ == &window && first_ == first && count_ == count) return;
  bound_window_ = &window;
  first_ = first;
  count_ = count;
  for (std::size_t k = 0; k < items.size(); ++k) {
    BattleResultDropItemSolo* cell = items[k].Get();
    if (cell == nullptr) continue;
    const MstItem* item = k < row_items.size() ? row_items[k] : nullptr;
    cell->SetData(window, item, first + static_cast<int>(k));
  }
}

void BattleResultDropItem::Describe(engine::TypeBuilder<BattleResultDropItem>& t) {
  t.Field("items", &BattleResultDropItem::items);
}

}  // namespace game
