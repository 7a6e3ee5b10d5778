#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// A set of pointers with constant-time insertion and removal, for the lists
// the frame stages walk (shown renderers, stepping players). Each member
// keeps its own place in the set in a field of its own (slot: -1 when it is
// not in the set), so no removal searches. The order is not kept: a removal
// moves the last member into the hole.
template <class T>
class IndexedSet {
 public:
  using Slot = std::ptrdiff_t T::*;

  void Add(T* item, Slot slot) {
    if (item->*slot >= 0) return;
    item->*slot = static_cast<std::ptrdiff_t>(items_.size());
    items_.push_back(item);
  }
  void Remove(T* item, Slot slot) {
    const std::ptrdiff_t i = item->*slot;
    if (i < 0 || static_cast<std::size_t>(i) >= items_.size() || items_[i] != item) return;
    items_[i] = items_.back();
    items_[i]->*slot = i;
    items_.pop_back();
    item->*slot = -1;
  }

  const std::vector<T*>& Items() const { return items_; }
  std::size_t size() const { return items_.size(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<T*> items_;
};

}  // namespace engine
