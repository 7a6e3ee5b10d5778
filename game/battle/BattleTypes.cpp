#include "game/battle/BattleTypes.h"

#include "engine/draw/Camera.h"
#include "engine/draw/TileMap.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/battle/bullets/PlayerArrowBullet.h"
#include "game/battle/bullets/PlayerSwordBullet.h"
#include "game/battle/bullets/ShieldBullet.h"
#include "game/battle/controls/BattleArrowView.h"
#include "game/battle/controls/BattleInput.h"
#include "game/battle/controls/BattleMagicArrowController.h"
#include "game/battle/controls/BattleMagicMagicController.h"
#include "game/battle/controls/BattleMagicShieldController.h"
#include "game/battle/controls/BattleMagicSwordController.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/controls/BattleShieldButton.h"
#include "game/battle/controls/BattleShieldView.h"
#include "game/battle/controls/ShieldBreakController.h"
#include "game/battle/effects/BattleParticleFactory.h"
#include "game/battle/effects/BattleParticleObject.h"
#include "game/battle/effects/BattleShadow.h"
#include "game/battle/effects/BattleShadowFactory.h"
#include "game/battle/effects/DamageNumericFactory.h"
#include "game/battle/effects/DamageNumericObject.h"
#include "game/battle/familiar/BattleTsukaimaManager.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/familiar/BattleTsukaimaView.h"
#include "game/battle/familiar/TsukaimaAnimator.h"
#include "game/battle/fighters/BattleCharBuffDebuff.h"
#include "game/battle/fighters/BattleCharBuffDebuffFactory.h"
#include "game/battle/fighters/UniqueIDDefine.h"
#include "game/battle/hud/BattleAreaInfoView.h"
#include "game/battle/hud/BattlePopup.h"
#include "game/battle/hud/BattlePopupManager.h"
#include "game/battle/map/BattleMapController.h"
#include "game/battle/map/BattleMapManager.h"
#include "game/battle/pickups/BattleExpOrbManager.h"
#include "game/battle/pickups/BattleJewelManager.h"
#include "game/battle/pickups/BattleTreasureBoxManager.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/BattleContinueController.h"
#include "game/battle/scene/BattleShakeController.h"
#include "game/battle/scene/PauseDialog.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/skills/SkillBGFactory.h"
#include "game/battle/skills/SkillCutinFactory.h"
#include "game/battle/skills/SkillCutinObject.h"
#include "game/enemies/EnemyObject.h"
#include "game/frame/dialogs/DialogCreater.h"

namespace game {

void RegisterBattleTypes(engine::TypeRegistry& types) {
  types.Add<BulletObject>("BulletObject");
  types.Add<CommonBullet>("CommonBullet");
  types.Add<PlayerArrowBullet>("PlayerArrowBullet");
  types.Add<PlayerSwordBullet>("PlayerSwordBullet");
  types.Add<ShieldBullet>("ShieldBullet");
  types.Add<EnemyObject>("EnemyObject");
  types.Add<BulletFactory>("BulletFactory");
  types.Add<BulletManager>("BulletManager");
  types.Add<UniqueIDDefine>("UniqueIDDefine");
  types.Add<BattleCharBuffDebuff>("BattleCharBuffDebuff");
  types.Add<BattleCharBuffDebuffFactory>("BattleCharBuffDebuffFactory");
  types.Add<DamageNumericFactory>("DamageNumericFactory");
  types.Add<DamageNumericObject>("DamageNumericObject");
  types.Add<BattleParticleFactory>("BattleParticleFactory");
  types.Add<BattleParticleObject>("BattleParticleObject");
  types.Add<BattleShadowFactory>("BattleShadowFactory");
  types.Add<BattleShadow>("BattleShadow");
  types.Add<Scene_Battle>("Scene_Battle");
  types.Add<BattleMapController>("BattleMapController");
  types.Add<BattleMapManager>("BattleMapManager");
  types.Add<BattleTsukaimaObject>("BattleTsukaimaObject");
  types.Add<BattleTsukaimaManager>("BattleTsukaimaManager");
  types.Add<TsukaimaAnimator>("TsukaimaAnimator");
  types.Add<BattleTsukaimaView>("BattleTsukaimaView");
  types.Add<BattlePlayerController>("BattlePlayerController");
  types.Add<BattleResultController>("BattleResultController");
  types.Add<BattleContinueController>("BattleContinueController");
  types.Add<PauseDialog>("PauseDialog");
  types.Add<BattleAreaInfoView>("BattleAreaInfoView");
  types.Add<BattlePopup>("BattlePopup");
  types.Add<BattlePopupManager>("BattlePopupManager");
  types.Add<BattleShakeController>("BattleShakeController");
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
}

}  // namespace game
