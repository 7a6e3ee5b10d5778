#include "engine/reflect/TypeRegistry.h"
#include "game/battle/fighters/BattleCharBuffDebuff.h"
#include "game/battle/fighters/BattleCharBuffDebuffFactory.h"
#include "game/battle/fighters/BattleObjectFields.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/battle/effects/DamageNumericFactory.h"
#include "game/battle/effects/DamageNumericObject.h"
#include "game/battle/fighters/UniqueIDDefine.h"
#include "game/enemies/EnemyObject.h"

namespace game {

// Registers the component types of the battle: fighters' bases, buffs,
// bullets and their managers, damage numbers.
void RegisterBattleTypes(engine::TypeRegistry& types) {
  BattleObjectFields::Bullet(types.Register<BulletObject>("BulletObject"));
  BattleObjectFields::Common(types.Register<CommonBullet>("CommonBullet"));
  BattleObjectFields::Object(types.Register<EnemyObject>("EnemyObject"));
  types.Register<BulletFactory>("BulletFactory").Field("root", &BulletFactory::root);
  types.Register<BulletManager>("BulletManager");
  types.Register<UniqueIDDefine>("UniqueIDDefine").Field("sword", &UniqueIDDefine::sword);
  types.Register<BattleCharBuffDebuff>("BattleCharBuffDebuff");
  types.Register<BattleCharBuffDebuffFactory>("BattleCharBuffDebuffFactory")
      .Field("root", &BattleCharBuffDebuffFactory::root);
  types.Register<DamageNumericFactory>("DamageNumericFactory")
      .Field("root", &DamageNumericFactory::root)
      .Field("sprites", &DamageNumericFactory::sprites)
      .Field("color_normal", &DamageNumericFactory::color_normal)
      .Field("color_weak", &DamageNumericFactory::color_weak)
      .Field("color_resist", &DamageNumericFactory::color_resist)
      .Field("color_recover", &DamageNumericFactory::color_recover)
      .Field("color_shield", &DamageNumericFactory::color_shield)
      .Field("scale_normal", &DamageNumericFactory::scale_normal)
      .Field("scale_weak", &DamageNumericFactory::scale_weak)
      .Field("scale_resist", &DamageNumericFactory::scale_resist)
      .Field("scale_recover", &DamageNumericFactory::scale_recover)
      .Field("scale_shield", &DamageNumericFactory::scale_shield)
      .Field("scale_jump", &DamageNumericFactory::scale_jump)
      .Field("total_frame", &DamageNumericFactory::total_frame)
      .Field("source", &DamageNumericFactory::source);
  types.Register<DamageNumericObject>("DamageNumericObject")
      .Field("global_position", &DamageNumericObject::global_position)
      .Field("higher_position", &DamageNumericObject::higher_position)
      .Field("obj_00000", &DamageNumericObject::obj_00000)
      .Field("obj_0000", &DamageNumericObject::obj_0000)
      .Field("obj_000", &DamageNumericObject::obj_000)
      .Field("obj_00", &DamageNumericObject::obj_00)
      .Field("obj_0", &DamageNumericObject::obj_0)
      .Field("scale", &DamageNumericObject::scale)
      .Field("speed", &DamageNumericObject::speed)
      .Field("max_high", &DamageNumericObject::max_high);
}

}  // namespace game
