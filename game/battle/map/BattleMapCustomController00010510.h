#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/map/BattleMapCustomController.h"

namespace game {

// The moon-clock boss's map: its table backdrop, and the far backdrop with
// the moon that the boss switches to. Showing the far backdrop is what the
// ending's apple closing remembers (MenuGameData::IsAppleDefeat).
class BattleMapCustomController00010510 : public BattleMapCustomController {
 public:
  static void Describe(engine::TypeBuilder<BattleMapCustomController00010510>& t);

  // ---- Designer fields ----
  engine::Ref<engine::SceneObject> table_root;
  engine::Ref<engine::SceneObject> far_bg_root;
  engine::Ref<engine::SceneObject> far_bg_moon_root;
  engine::Ref<engine::SceneObject> moon_mask;

  // The table backdrop shown, the far one and the moon hidden, and the
  // apple closing forgotten.
  void Start() override;
  // 0: the table backdrop; 1: the far backdrop and the moon (the apple
  // closing is remembered); other phases change nothing.
  void ChangeBG(int phase);
  // The moon root's turn about the view axis, in degrees.
  void SetMoonRootRot(float degrees);
  // The moon mask at local (x, 0, 0).
  void SetMoonMaskPos(float x);
};

}  // namespace game
