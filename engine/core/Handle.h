#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class Log;

// Slots for weak handles: each live object or component owns one slot; a
// handle is (index, generation) and reads as empty once the slot's generation
// has moved on, so a stale handle never touches freed memory.
class HandleTable {
 public:
  struct Id {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
  };

  Id Acquire(void* ptr) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({});
    }
    slots_[index].ptr = ptr;
    return {index, slots_[index].generation};
  }

  void Release(Id id) {
    if (id.index >= slots_.size() || slots_[id.index].generation != id.generation) return;
    slots_[id.index].ptr = nullptr;
    ++slots_[id.index].generation;
    free_.push_back(id.index);
  }

  // Where faults with this table's handles (an empty one dereferenced) are reported.
  void SetLog(Log* log) { log_ = log; }
  Log* log() const { return log_; }

  void* Resolve(Id id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.ptr : nullptr;
  }

 private:
  struct Slot {
    void* ptr = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  Log* log_ = nullptr;
};

}  // namespace engine
