#include "game/menus/dictionary/DictionaryItemList.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/data/PlayerItemManager.h"
#include "game/menus/dictionary/DictionaryListCells.h"
#include "game/menus/panels/ItemParamView.h"

namespace game {

void DictionaryItemListCell::SetData(const ItemCoreData& item) {
  item_ = item;
  if (ItemParamView* v = item_param_view.Get()) v->SetItem(item.mst_id);
}

void DictionaryItemListCell::Describe(engine::TypeBuilder<DictionaryItemListCell>& t) {
  t.Field("item_param_view", &DictionaryItemListCell::item_param_view);
}

void DictionaryItemList::Start() {
  GlobalData& global = world().State<GlobalData>();
  item_list_.clear();
  for (const ItemCoreData& item : ListOrEmpty(global.SaveData.itemData.items_data))
    item_list_.push_back(item);
  item_list_.push_back({PlayerItemManager::kStoneId, global.GetCoin()});
  std::stable_sort(item_list_.begin(), item_list_.end(),
                   [](const ItemCoreData& a, const ItemCoreData& b) { return a.mst_id < b.mst_id; });
  Refresh();
}

void DictionaryItemList::Refresh() {
  const engine::Ref<DictionaryItemList> self(this);
  dictionary_cells::Fill(list_view.Get(), scroll_view, cell_source, initialized_,
                         static_cast<int>(item_list_.size()), [self](engine::SceneObject& cell, int index) {
                           DictionaryItemList* list = self.Get();
                           auto* c = cell.GetComponent<DictionaryItemListCell>();
                           if (list == nullptr || c == nullptr || index < 0 ||
                               index >= static_cast<int>(list->item_list_.size()))
                             return;
                           c->SetData(list->item_list_[index]);
                         });
}

void DictionaryItemList::Describe(engine::TypeBuilder<DictionaryItemList>& t) {
  t.Field("list_view", &DictionaryItemList::list_view)
      .Field("scroll_view", &DictionaryItemList::scroll_view)
      .Field("cell_source", &DictionaryItemList::cell_source);
}

}  // namespace game
