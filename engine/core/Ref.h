#pragma once
#include <type_traits>

#include "engine/core/Handle.h"

namespace engine {

class SceneObject;
class Component;
const HandleTable& HandleTableOf(const SceneObject& o);
const HandleTable& HandleTableOf(const Component& c);

// A weak handle to a scene object or a component. After the target is
// destroyed it reads as empty. Code that keeps a pointer across frames keeps a Ref.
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
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  const HandleTable* table_ = nullptr;
  HandleTable::Id id_{};
};

}  // namespace engine
