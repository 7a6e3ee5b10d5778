#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/ScrollView.h"

// What the two dictionary lists share: cells copied from a hidden source
// object of the list's template, bound to their rows by the recycling list.
namespace game::dictionary_cells {

// Gives the list a factory that copies source (shown) under the content.
inline void UseSource(engine::RecyclingList& list, const engine::Ref<engine::SceneObject>& source) {
  if (engine::SceneObject* s = source.Get()) s->SetActive(false);
  list.SetFactory([source](engine::SceneObject& parent) -> engine::SceneObject* {
    engine::SceneObject* s = source.Get();
    if (s == nullptr || !s->CanClone()) return nullptr;
    engine::SceneObject* copy = parent.world().Clone(*s, &parent);
    if (copy != nullptr) copy->SetActive(true);
    return copy;
  });
}

// The first time, the factory and binder; then the count (which rebinds every
// shown cell); the scroll view shows only with a row.
inline void Fill(engine::RecyclingList* list, const engine::Ref<engine::SceneObject>& scroll_view,
                 const engine::Ref<engine::SceneObject>& source, bool& initialized, int count,
                 std::function<void(engine::SceneObject&, int)> binder) {
  if (list != nullptr) {
    if (!initialized) {
      initialized = true;
      UseSource(*list, source);
      list->SetBinder(std::move(binder));
    }
    list->SetItemCount(count);
  }
  if (engine::SceneObject* s = scroll_view.Get()) s->SetActive(count > 0);
}

}  // namespace game::dictionary_cells
