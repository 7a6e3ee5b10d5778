#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game::view_nodes {

// Shows or hides a display node; an absent node does nothing.
inline void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* p = o.Get()) p->SetActive(on);
}

// Whether the node is present and shown itself.
inline bool Shown(const engine::Ref<engine::SceneObject>& o) {
  const engine::SceneObject* p = o.Get();
  return p != nullptr && p->activeSelf();
}

}  // namespace game::view_nodes
