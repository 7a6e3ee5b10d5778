#pragma once
#include <atomic>
#include <cstddef>

namespace engine {

namespace detail {
// The next free slot. Process-wide on purpose: a slot only numbers a C++
// type, so every World in the process shares the numbering and none keeps
// state in it.
inline std::size_t NextTypeSlot() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

// A small integer for the type T, fixed at its first use: the index of T's
// entry in the World's service and state tables, so that a look-up is an
// array read rather than a hash of the type's name.
template <class T>
std::size_t TypeSlotOf() {
  static const std::size_t slot = detail::NextTypeSlot();
  return slot;
}

}  // namespace engine
