#pragma once
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

struct MstItem;
class BattleResultDropItemSolo;
class BattleResultWindow2;

// One row of the second result window's drop list: cell k shows item k of
// the row with index first + k; cells beyond the given items show nothing.
class BattleResultDropItem : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleResultDropItem>& t);

  // items[k] may be null (an id without an item row): that cell hides. The
  // list binds its rows again when it starts and when its count is set: a
  // row asked for the items it already shows keeps its cells as they are, so
  // no box is cut short.
  void SetDatas(BattleResultWindow2& window, std::span<const MstItem* const> items, int first);
  int First() const { return first_; }

  // Designer field: the row's cells, normally four.
  std::vector<engine::Ref<BattleResultDropItemSolo>> items;

 private:
  const BattleResultWindow2* bound_window_ = nullptr;
  int first_ = -1;
  int count_ = -1;
};

}  // namespace game
