#include "engine/reflect/TypeRegistry.h"
#include "game/battle/BattleTypesParts.h"
#include "game/battle/controls/BattleMagicView.h"
#include "game/battle/familiar/BattleTsukaimaUnique.h"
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

void RegisterBattleSkillAndResultTypes(engine::TypeRegistry& types) {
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
