#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/ScrollView.h"
#include "game/data/SaveRecords.h"

namespace game {

class ItemParamView;

// One row of the item dictionary.
class DictionaryItemListCell : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<DictionaryItemListCell>& t);
  engine::Ref<ItemParamView> item_param_view;

  void SetData(const ItemCoreData& item);
  const ItemCoreData& Item() const { return item_; }

 private:
  ItemCoreData item_;
};

// The items held: every saved stack in save order plus the stones (item
// 1002, the server's count, also at 0), sorted stably by item id. One cell a
// row, copied from the hidden cell source; the scroll view is shown only
// when there is a row.
class DictionaryItemList : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<DictionaryItemList>& t);

  engine::Ref<engine::RecyclingList> list_view;
  engine::Ref<engine::SceneObject> scroll_view;
  engine::Ref<engine::SceneObject> cell_source;  // the cell template "Item", hidden

  void Start() override;
  void Refresh();
  const std::vector<ItemCoreData>& Entries() const { return item_list_; }

 private:
  std::vector<ItemCoreData> item_list_;
  bool initialized_ = false;
};

}  // namespace game
