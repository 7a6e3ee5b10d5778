#pragma once
#include <utility>

#include "engine/core/Ref.h"

namespace game {

// A callback bound to its owner: f(owner, args...) runs while the owner
// lives, and nothing runs once it is gone or being destroyed. The callable
// keeps a weak handle, never the owner itself, so a dialog, a download or a
// window that answers after the owner's end touches no freed memory.
template <class Owner, class F>
auto BindToOwner(Owner& owner, F f) {
  return [self = engine::Ref<Owner>(&owner), f = std::move(f)](auto&&... args) mutable {
    Owner* o = self.Get();
    if (o != nullptr && !o->IsBeingDestroyed()) f(*o, std::forward<decltype(args)>(args)...);
  };
}

// True while the owner a weak handle names can still take an answer.
template <class Owner>
bool OwnerLives(const engine::Ref<Owner>& owner) {
  const Owner* o = owner.Get();
  return o != nullptr && !o->IsBeingDestroyed();
}

}  // namespace game
