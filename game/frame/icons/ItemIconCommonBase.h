#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// On every item-icon object: the back and the rarity frame around the item
// picture, shown or hidden together.
class ItemIconCommonBase : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ItemIconCommonBase>& t);
  engine::Ref<engine::SceneObject> back;
  engine::Ref<engine::SceneObject> frame;

  void SetCommonBase(bool is_active);
};

}  // namespace game
