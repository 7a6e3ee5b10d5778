#include "game/enemies/EnemyTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/BattleEnemyName.h"
#include "game/enemies/BattleEnemyNameFactory.h"
#include "game/enemies/BattleMagicCircle.h"
#include "game/enemies/BattleMagicCircleFactory.h"
#include "game/enemies/BossLifeGauge.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/CommonEnemyDurahan.h"
#include "game/enemies/CommonEnemyEnding.h"
#include "game/enemies/CommonEnemyFlower.h"
#include "game/enemies/CommonEnemyGoblinShaman.h"
#include "game/enemies/CommonEnemyGoblinZombie.h"
#include "game/enemies/CommonEnemyGobrinDancer.h"
#include "game/enemies/CommonEnemyGoldenGoblin.h"
#include "game/enemies/CommonEnemyKakashi.h"
#include "game/enemies/CommonEnemyKarasu.h"
#include "game/enemies/CommonEnemySphinx.h"
#include "game/enemies/CommonEnemyWarpMachine2.h"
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
  types.Add<CommonEnemyGoblinShaman>("CommonEnemyGoblinShaman");
  types.Add<CommonEnemyGoblinZombie>("CommonEnemyGoblinZombie");
  types.Add<CommonEnemyGobrinDancer>("CommonEnemyGobrinDancer");
  types.Add<CommonEnemyGoldenGoblin>("CommonEnemyGoldenGoblin");
  types.Add<CommonEnemyKakashi>("CommonEnemyKakashi");
  types.Add<CommonEnemyKarasu>("CommonEnemyKarasu");
  types.Add<CommonEnemyWarpMachine2>("CommonEnemyWarpMachine2");
  types.Add<CommonEnemyEnding>("CommonEnemyEnding");
}

}  // namespace game
