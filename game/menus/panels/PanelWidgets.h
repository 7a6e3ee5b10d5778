#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

// The small writes every parameter panel makes: each widget of a panel is
// optional, and an unset one is passed over.
namespace game::panel_widgets {

inline void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.Get()) t->text = text;
}

inline void SetActive(const engine::Ref<engine::SceneObject>& obj, bool on) {
  if (engine::SceneObject* o = obj.Get()) o->SetActive(on);
}

// Shows or hides the object a component sits on.
template <class C>
void SetActive(const engine::Ref<C>& component, bool on) {
  if (C* c = component.Get()) c->object().SetActive(on);
}

}  // namespace game::panel_widgets
