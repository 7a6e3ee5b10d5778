#pragma once
#include "engine/codec/MessagePack.h"

namespace game {

// Item id to amount in the order the items were first added: the level-up
// window's working copy of the inventory and the cost of one step.
using LvUpItems = engine::InsertionMap<int, int>;

// The amount of the item in the map, 0 when absent.
inline int LvUpItemAmount(const LvUpItems& items, int id) {
  const int* v = items.Find(id);
  return v != nullptr ? *v : 0;
}

}  // namespace game
