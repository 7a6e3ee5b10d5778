/*
 * Extends the common pierce with a charge that goes to the scene's current player, whoever the
 * bullet's author is.
 */
#include "game/battle/bullets/PlayerSwordBullet.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/controls/BattleMagicArrowController.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/controls/ControlMasters.h"
#include "game/battle/scene/Scene_Battle.h"

namespace game {

void PlayerSwordBullet::Pierce() {
  CommonBullet::Pierce();
  const Scene_Battle* scene = Scene_Battle::Instance(world());
  BattlePlayerController* player = scene ? scene->GetCurrentPlayer() : nullptr;
  BattleMagicArrowController* arrows = player ? player->ArrowController() : nullptr;
  // Leaves before the sword lookup, so a player without arrow control logs no error.
  if (arrows == nullptr) return;
  const MstBasicMagic* sword = ControlMasters::BasicMagic(world(), player->swordID());
  // The common pierce has already run, so a missing row costs only the charge.
  if (sword == nullptr) {
    world().log().Error("PlayerSwordBullet '" + object().name() + "': sword " +
                        std::to_string(player->swordID()) +
                        " has no MstBasicMagic row; the hit charges nothing");
    return;
  }
  arrows->ChargeAttack(*sword);
}

// Adds no designer fields to the common bullet's.
void PlayerSwordBullet::Describe(engine::TypeBuilder<PlayerSwordBullet>& t) { t.Base<CommonBullet>(); }

}  // namespace game
