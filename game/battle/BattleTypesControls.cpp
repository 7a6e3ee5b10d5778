#include "engine/reflect/TypeRegistry.h"
#include "game/battle/BattleTypesParts.h"
#include "game/battle/controls/BattleArrowView.h"
#include "game/battle/controls/BattleInput.h"
#include "game/battle/controls/BattleMagicArrowController.h"
#include "game/battle/controls/BattleMagicMagicController.h"
#include "game/battle/controls/BattleMagicShieldController.h"
#include "game/battle/controls/BattleMagicSwordController.h"
#include "game/battle/controls/BattleShieldButton.h"
#include "game/battle/controls/BattleShieldView.h"
#include "game/battle/controls/ShieldBreakController.h"
#include "game/battle/pickups/BattleExpOrbManager.h"
#include "game/battle/pickups/BattleJewelManager.h"
#include "game/battle/pickups/BattleTreasureBoxManager.h"

namespace game {

void RegisterBattleControlTypes(engine::TypeRegistry& types) {
  types.Add<ShieldBreakController>("ShieldBreakController");
  types.Add<BattleGauge>("BattleGauge");
  types.Add<BattleInput>("BattleInput");
  types.Add<BattleMagicSwordController>("BattleMagicSwordController");
  types.Add<BattleMagicArrowController>("BattleMagicArrowController");
  types.Add<BattleArrowView>("BattleArrowView");
  types.Add<BattleMagicShieldController>("BattleMagicShieldController");
  types.Add<BattleShieldButton>("BattleShieldButton");
  types.Add<BattleShieldView>("BattleShieldView");
  types.Add<BattleMagicMagicController>("BattleMagicMagicController");
  types.Add<BattleExpOrbManager>("BattleExpOrbManager");
  types.Add<BattleJewelManager>("BattleJewelManager");
  types.Add<BattleTreasureBoxManager>("BattleTreasureBoxManager");
  RegisterBattleSkillAndResultTypes(types);
}

}  // namespace game
