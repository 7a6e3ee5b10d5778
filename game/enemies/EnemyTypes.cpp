#include "game/enemies/EnemyTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/BattleEnemyName.h"
#include "game/enemies/BattleEnemyNameFactory.h"
#include "game/enemies/BattleMagicCircle.h"
#include "game/enemies/BattleMagicCircleFactory.h"
#include "game/enemies/BossLifeGauge.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/CommonEnemyAngryBear.h"
#include "game/enemies/CommonEnemyCrater.h"
#include "game/enemies/CommonEnemyDesertGorem.h"
#include "game/enemies/CommonEnemyDurahan.h"
#include "game/enemies/CommonEnemyDynamouse.h"
#include "game/enemies/CommonEnemyEnding.h"
#include "game/enemies/CommonEnemyFlower.h"
#include "game/enemies/CommonEnemyGhostArmor.h"
#include "game/enemies/CommonEnemyGoblinShaman.h"
#include "game/enemies/CommonEnemyGoblinWizard.h"
#include "game/enemies/CommonEnemyGoblinZombie.h"
#include "game/enemies/CommonEnemyGobrinDancer.h"
#include "game/enemies/CommonEnemyGoldenGoblin.h"
#include "game/enemies/CommonEnemyKakashi.h"
#include "game/enemies/CommonEnemyKarasu.h"
#include "game/enemies/CommonEnemyMyconid.h"
#include "game/enemies/CommonEnemyRagingBear.h"
#include "game/enemies/CommonEnemySabotenChariot.h"
#include "game/enemies/CommonEnemySahuagin.h"
#include "game/enemies/CommonEnemySkeleton.h"
#include "game/enemies/CommonEnemySlime.h"
#include "game/enemies/CommonEnemySoapBubbleFish.h"
#include "game/enemies/CommonEnemySphinx.h"
#include "game/enemies/CommonEnemyWarpMachine2.h"
#include "game/enemies/CommonEnemyWerewolf.h"
#include "game/enemies/CommonEnemyWorm.h"
#include "game/enemies/CommonMultiPartsEnemy.h"
#include "game/enemies/EnemyActionSelector.h"
#include "game/enemies/EnemyAnimator.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyFactory.h"
#include "game/enemies/EnemyLifeGaugeFactory.h"
#include "game/enemies/EnemyMultiPartsAnimeController.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTableManager.h"
#include "game/enemies/ZakoLifeGauge.h"

namespace game {

void RegisterEnemyTypes(engine::TypeRegistry& types) {
  types.Add<EnemyObject>("EnemyObject");
  types.Add<EnemyTableManager>("EnemyTableManager");
  types.Add<BattleEnemyManager>("BattleEnemyManager");
  types.Add<EnemyFactory>("EnemyFactory");
  types.Add<BattleMagicCircleFactory>("BattleMagicCircleFactory");
  types.Add<BattleMagicCircle>("BattleMagicCircle");
  types.Add<EnemyLifeGaugeFactory>("EnemyLifeGaugeFactory");
  types.Add<ZakoLifeGauge>("ZakoLifeGauge");
  types.Add<BossLifeGauge>("BossLifeGauge");
  types.Add<BattleEnemyNameFactory>("BattleEnemyNameFactory");
  types.Add<BattleEnemyName>("BattleEnemyName");
  types.Add<EnemyAnimator>("EnemyAnimator");
  types.Add<EnemyAnimeController>("EnemyAnimeController");
  types.Add<EnemyMultiPartsAnimeController>("EnemyMultiPartsAnimeController");
  types.Add<CommonEnemy>("CommonEnemy");
  types.Add<EnemyActionSelector>("EnemyActionSelector");
  types.Add<CommonMultiPartsEnemy>("CommonMultiPartsEnemy");
  types.Add<CommonEnemyDurahan>("CommonEnemyDurahan");
  types.Add<CommonEnemySphinx>("CommonEnemySphinx");
  types.Add<CommonEnemyFlower>("CommonEnemyFlower");
  types.Add<CommonEnemySoapBubbleFish>("CommonEnemySoapBubbleFish");
  types.Add<CommonEnemyGoblinWizard>("CommonEnemyGoblinWizard");
  types.Add<CommonEnemyWerewolf>("CommonEnemyWerewolf");
  types.Add<CommonEnemyWorm>("CommonEnemyWorm");
  types.Add<CommonEnemyGoblinShaman>("CommonEnemyGoblinShaman");
  types.Add<CommonEnemyGoblinZombie>("CommonEnemyGoblinZombie");
  types.Add<CommonEnemyGobrinDancer>("CommonEnemyGobrinDancer");
  types.Add<CommonEnemyGoldenGoblin>("CommonEnemyGoldenGoblin");
  types.Add<CommonEnemyKakashi>("CommonEnemyKakashi");
  types.Add<CommonEnemyKarasu>("CommonEnemyKarasu");
  types.Add<CommonEnemyWarpMachine2>("CommonEnemyWarpMachine2");
  types.Add<CommonEnemyEnding>("CommonEnemyEnding");
  types.Add<CommonEnemyAngryBear>("CommonEnemyAngryBear");
  types.Add<CommonEnemyRagingBear>("CommonEnemyRagingBear");
  types.Add<CommonEnemyDesertGorem>("CommonEnemyDesertGorem");
  types.Add<CommonEnemyGhostArmor>("CommonEnemyGhostArmor");
  types.Add<CommonEnemyDynamouse>("CommonEnemyDynamouse");
  types.Add<CommonEnemySkeleton>("CommonEnemySkeleton");
  types.Add<CommonEnemySahuagin>("CommonEnemySahuagin");
  types.Add<CommonEnemySlime>("CommonEnemySlime");
  types.Add<CommonEnemyMyconid>("CommonEnemyMyconid");
  types.Add<CommonEnemyCrater>("CommonEnemyCrater");
  types.Add<CommonEnemySabotenChariot>("CommonEnemySabotenChariot");
}

}  // namespace game
