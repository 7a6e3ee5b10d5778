#include "engine/reflect/TypeRegistry.h"
#include "game/battle/BattleTypesParts.h"
#include "game/battle/bullets/BrokenRockBullet.h"
#include "game/battle/bullets/BulletCreater.h"
#include "game/battle/bullets/BulletCreaterFromBullet.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/battle/bullets/CurveBullet.h"
#include "game/battle/bullets/DivisionBullet.h"
#include "game/battle/bullets/DropBullet.h"
#include "game/battle/bullets/FrozenBitBullet.h"
#include "game/battle/bullets/JumpingBullet.h"
#include "game/battle/bullets/PlayerArrowBullet.h"
#include "game/battle/bullets/PlayerSwordBullet.h"
#include "game/battle/bullets/RefrectBullet.h"
#include "game/battle/bullets/SatelliteBullet.h"
#include "game/battle/bullets/ShieldBullet.h"
#include "game/battle/bullets/SpearBullet.h"
#include "game/battle/bullets/StopAndGotoTargetBullet.h"
#include "game/battle/bullets/SunBullet.h"
#include "game/battle/bullets/WaitAndFallBullet.h"
#include "game/battle/effects/BattleParticleFactory.h"
#include "game/battle/effects/BattleParticleObject.h"
#include "game/battle/effects/BattleShadow.h"
#include "game/battle/effects/BattleShadowFactory.h"
#include "game/battle/effects/DamageNumericFactory.h"
#include "game/battle/effects/DamageNumericObject.h"
#include "game/battle/fighters/BattleCharBuffDebuff.h"
#include "game/battle/fighters/BattleCharBuffDebuffFactory.h"
#include "game/battle/fighters/UniqueIDDefine.h"

namespace game {

void RegisterBattleFighterTypes(engine::TypeRegistry& types) {
  types.Add<BulletObject>("BulletObject");
  types.Add<CommonBullet>("CommonBullet");
  types.Add<PlayerArrowBullet>("PlayerArrowBullet");
  types.Add<PlayerSwordBullet>("PlayerSwordBullet");
  types.Add<ShieldBullet>("ShieldBullet");
  types.Add<BulletCreater>("BulletCreater");
  types.Add<BulletCreaterFromBullet>("BulletCreaterFromBullet");
  types.Add<RefrectBullet>("RefrectBullet");
  types.Add<CurveBullet>("CurveBullet");
  types.Add<SatelliteBullet>("SatelliteBullet");
  types.Add<SpearBullet>("SpearBullet");
  types.Add<DivisionBullet>("DivisionBullet");
  types.Add<SunBullet>("SunBullet");
  types.Add<StopAndGotoTargetBullet>("StopAndGotoTargetBullet");
  types.Add<FrozenBitBullet>("FrozenBitBullet");
  types.Add<WaitAndFallBullet>("WaitAndFallBullet");
  types.Add<DropBullet>("DropBullet");
  types.Add<JumpingBullet>("JumpingBullet");
  types.Add<BrokenRockBullet>("BrokenRockBullet");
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
}

}  // namespace game
