#pragma once
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Registers the widget, canvas and tween-animation component types.
void RegisterUiEngineTypes(TypeRegistry& types);

// The designer fields of a Graphic, for types derived from one.
template <class T>
TypeBuilder<T>& AddGraphicFields(TypeBuilder<T>& b) {
  return b.template Field<Color>("color", &T::color).template Field<bool>("raycast_target", &T::raycast_target);
}

// The designer fields of a Selectable, for types derived from one.
template <class T>
TypeBuilder<T>& AddSelectableFields(TypeBuilder<T>& b) {
  return b.template Field<bool>("interactable", &T::interactable)
      .template Field<Ref<Graphic>>("target_graphic", &T::target_graphic)
      .template Field<Color>("normal_color", &T::normal_color)
      .template Field<Color>("pressed_color", &T::pressed_color)
      .template Field<Color>("disabled_color", &T::disabled_color);
}

// The designer fields of a Button, for types derived from one.
template <class T>
TypeBuilder<T>& AddButtonFields(TypeBuilder<T>& b) {
  return AddSelectableFields(b)
      .template Field<DesignerEvent>("on_click", &T::on_click)
      .template Field<DesignerEvent>("on_pointer_down", &T::on_pointer_down)
      .template Field<DesignerEvent>("on_pointer_up", &T::on_pointer_up)
      .template Field<DesignerEvent>("on_pointer_enter", &T::on_pointer_enter)
      .template Field<DesignerEvent>("on_pointer_exit", &T::on_pointer_exit);
}

}  // namespace engine
