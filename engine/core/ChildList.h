#pragma once
#include <array>
#include <cstddef>
#include <vector>

namespace engine {

class SceneObject;

// A copy of a list of children, for a walk whose hooks may re-parent or
// remove children on the way: the walk visits the children there were when
// it began. Up to kInline children are copied onto the stack, so that the
// common walk (an activation, a destruction) allocates nothing.
class ChildList {
 public:
  static constexpr std::size_t kInline = 16;
  explicit ChildList(const std::vector<SceneObject*>& children) : size_(children.size()) {
    if (size_ <= kInline) {
      for (std::size_t i = 0; i < size_; ++i) inline_[i] = children[i];
    } else {
      heap_ = children;
    }
  }
  SceneObject* const* begin() const { return size_ <= kInline ? inline_.data() : heap_.data(); }
  SceneObject* const* end() const { return begin() + size_; }

 private:
  std::size_t size_;
  std::array<SceneObject*, kInline> inline_{};
  std::vector<SceneObject*> heap_;
};

}  // namespace engine
