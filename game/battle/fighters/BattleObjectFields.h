#pragma once
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/bullets/CommonBullet.h"

namespace game {

// The designer fields of the battle object bases, for the registration of
// every kind derived from them:
//   BattleObjectFields::Bullet(types.Register<MyBullet>("MyBullet")).Field("own", &MyBullet::own);
class BattleObjectFields {
 public:
  // height, collision_objects, collision_radius, collision_type.
  template <class T>
  static engine::TypeBuilder<T>& Object(engine::TypeBuilder<T>& b) {
    b.Field("height", static_cast<float T::*>(&BattleObject::height));
    b.Field("collision_objects",
            static_cast<std::vector<engine::Ref<engine::SceneObject>> T::*>(&BattleObject::collision_objects));
    b.Field("collision_radius", static_cast<std::vector<float> T::*>(&BattleObject::collision_radius));
    b.Field("collision_type", static_cast<BattleObject::CollisionType T::*>(&BattleObject::collision_type));
    return b;
  }
  template <class T>
  static engine::TypeBuilder<T>& Object(engine::TypeBuilder<T>&& b) {
    return Object(b);
  }

  // The object's fields plus mst_id and the four scene nodes.
  template <class T>
  static engine::TypeBuilder<T>& Bullet(engine::TypeBuilder<T>& b) {
    Object(b);
    using Node = engine::Ref<engine::SceneObject>;
    b.Field("mst_id", static_cast<int T::*>(&BulletObject::mst_id));
    b.Field("global_position", static_cast<Node T::*>(&BulletObject::global_position));
    b.Field("higher_position", static_cast<Node T::*>(&BulletObject::higher_position));
    b.Field("scale", static_cast<Node T::*>(&BulletObject::scale));
    b.Field("rotate", static_cast<Node T::*>(&BulletObject::rotate));
    return b;
  }
  template <class T>
  static engine::TypeBuilder<T>& Bullet(engine::TypeBuilder<T>&& b) {
    return Bullet(b);
  }

  // The bullet's fields plus first_speed, first_degree, rotate_as_degree.
  template <class T>
  static engine::TypeBuilder<T>& Common(engine::TypeBuilder<T>& b) {
    Bullet(b);
    b.Field("first_speed", static_cast<float T::*>(&CommonBullet::first_speed));
    b.Field("first_degree", static_cast<float T::*>(&CommonBullet::first_degree));
    b.Field("rotate_as_degree", static_cast<bool T::*>(&CommonBullet::rotate_as_degree));
    return b;
  }
  template <class T>
  static engine::TypeBuilder<T>& Common(engine::TypeBuilder<T>&& b) {
    return Common(b);
  }
};

}  // namespace game
