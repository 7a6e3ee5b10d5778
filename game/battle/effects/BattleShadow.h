#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class BattleObject;

// The shadow of one bullet, enemy or familiar: a copy of its type's
// template that follows its owner. On every rendered frame, while the owner
// lives, the ground node takes the owner's shadow point and the scale node
// its scale; a shadow whose owner is gone stays where it was until it is
// ended. Shadows are not recycled: End destroys the object.
class BattleShadow : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleShadow>& t);

  // The owner followed from now on (null: none).
  void SetBattleObj(BattleObject* owner);
  BattleObject* Parent() const;
  // Destroys the shadow's object at the end of the frame.
  void End();
  // The sprite's colour becomes (1, 1, 1, alpha).
  void SetAlpha(float alpha);
  // Places the nodes at the owner's shadow point and scale now.
  void Follow();

  // Follows the owner, after its own frame work.
  void LateUpdate() override;

  int id = 0;  // the shadow type, set by the factory

  // ---- Designer fields ----
  engine::Ref<engine::SpriteRenderer> sprite;
  engine::Ref<engine::SceneObject> global_position;  // placed at the owner's shadow point
  engine::Ref<engine::SceneObject> scale;            // given the owner's scale

 private:
  engine::Ref<BattleObject> parent_;
};

}  // namespace game
