#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/MstTypes.h"

namespace game {

// The element badge: shows the one of its nine badge objects that belongs
// to an element and hides the others. Any badge may be left unset.
class TypeIcon : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<TypeIcon>& t);
  engine::Ref<engine::SceneObject> type_icon_none;
  engine::Ref<engine::SceneObject> type_icon_sword;
  engine::Ref<engine::SceneObject> type_icon_arrow;
  engine::Ref<engine::SceneObject> type_icon_fire;
  engine::Ref<engine::SceneObject> type_icon_water;
  engine::Ref<engine::SceneObject> type_icon_thunder;
  engine::Ref<engine::SceneObject> type_icon_ground;
  engine::Ref<engine::SceneObject> type_icon_plant;
  engine::Ref<engine::SceneObject> type_icon_ice;

  // Hides every badge, then shows the badge of type (0 to 8); any other value
  // leaves them all hidden.
  void SetType(ElementType type);
};

}  // namespace game
