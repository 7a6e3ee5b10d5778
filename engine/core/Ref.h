#pragma once
#include <type_traits>

#include "engine/core/Assert.h"
#include "engine/core/Handle.h"

namespace engine {

class SceneObject;
class Component;
const HandleTable& HandleTableOf(const SceneObject& o);
const HandleTable& HandleTableOf(const Component& c);

// A weak handle to a scene object or a component. After the target is
// destroyed it reads as empty. Code that keeps a pointer across frames keeps a Ref.
// Get() and the bool test are the quiet way to ask; `->` and `*` on an empty
// Ref are a programming error (ENGINE_EXPECT: a stop in Debug; in Release a
// logged error, then null as Get() gives).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }

  void Reset(T* target = nullptr) {
    if (target == nullptr) {
      table_ = nullptr;
      id_ = {};
      return;
    }
    table_ = &HandleTableOf(*target);
    id_ = target->handle();
  }
  T* Get() const {
    if (table_ == nullptr) return nullptr;
    void* p = table_->Resolve(id_);
    if (p == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(static_cast<Component*>(p));
    else
      return static_cast<T*>(static_cast<SceneObject*>(p));
  }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  T* Checked() const {
    T* p = Get();
    ENGINE_EXPECT(
        table_ ? table_->log() : nullptr, p != nullptr,
        table_ ? "dereferenced an empty Ref: its target is gone" : "dereferenced a Ref that was never set");
    return p;
  }
  const HandleTable* table_ = nullptr;
  HandleTable::Id id_{};
};

}  // namespace engine
