#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/battle/bullets/CommonBullet.h"

namespace game {

// The sword's bullet: a common bullet whose every hit also charges the
// current player's arrows by the add_charge of the player's sword row.
class PlayerSwordBullet : public CommonBullet {
 public:
  static void Describe(engine::TypeBuilder<PlayerSwordBullet>& t);

  // The base pierce, then the arrow charge. Without a battle scene, player or
  // arrow control nothing is charged; a player whose sword has no
  // MstBasicMagic row is logged.
  void Pierce() override;
};

}  // namespace game
