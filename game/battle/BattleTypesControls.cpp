#include "engine/reflect/TypeRegistry.h"
#include "game/battle/BattleTypesParts.h"
#include "game/battle/controls/BattleArrowView.h"
#include "game/battle/controls/BattleInput.h"
#include "game/battle/controls/BattleMagicArrowController.h"
#include "game/battle/controls/BattleMagicMagicController.h"
#include "game/battle/controls/BattleMagicShieldController.h"
#include "game/battle/controls/BattleMagicSwordController.h"
#include "game/battle/controls/BattleMagicView.h"
#include "game/battle/controls/BattleShieldButton.h"
#include "game/battle/controls/BattleShieldView.h"
#include "game/battle/controls/ShieldBreakController.h"
#include "game/battle/familiar/BattleTsukaimaUnique.h"
#include "game/battle/pickups/BattleExpOrbManager.h"
#include "game/battle/pickups/BattleJewelManager.h"
#include "game/battle/pickups/BattleTreasureBoxManager.h"
#include "game/battle/result/BattleResultBoxOpenAnimater.h"
#include "game/battle/result/BattleResultDropItem.h"
#include "game/battle/result/BattleResultDropItemSolo.h"
#include "game/battle/result/BattleResultWindow1.h"
#include "game/battle/result/BattleResultWindow2.h"
#include "game/battle/skills/BattleCardController.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/battle/skills/BattleCardView.h"
#include "game/battle/skills/SkillBGFactory.h"
#include "game/battle/skills/SkillBulletCreater.h"
#include "game/battle/skills/SkillCameraShaker.h"
#include "game/battle/skills/SkillCutinFactory.h"
#include "game/battle/skills/SkillCutinObject.h"
#include "game/battle/skills/SkillTimelineObject.h"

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
  types.Add<SkillBGFactory>("SkillBGFactory");
  types.Add<SkillCutinFactory>("SkillCutinFactory");
  types.Add<SkillCutinObject>("SkillCutinObject");
  types.Add<SkillBGObject>("SkillBGObject");
  types.Add<BattleResultWindow1>("BattleResultWindow1");
  types.Add<BattleResultWindow2>("BattleResultWindow2");
  types.Add<BattleResultDropItem>("BattleResultDropItem");
  types.Add<BattleResultDropItemSolo>("BattleResultDropItemSolo");
  types.Add<BattleResultBoxOpenAnimater>("BattleResultBoxOpenAnimater");
  types.Add<BattleCardControllerParent>("BattleCardControllerParent");
  types.Add<SkillTimelineObject>("SkillTimelineObject");
  types.Add<SkillBulletCreater>("SkillBulletCreater");
  types.Add<SkillCameraShaker>("SkillCameraShaker");
  types.Add<BattleMagicView>("BattleMagicView");
  types.Add<BattleCardController>("BattleCardController");
  types.Add<BattleCardView>("BattleCardView");
  types.Add<BattleTsukaimaUnique>("BattleTsukaimaUnique");
}

}  // namespace game
