#pragma once
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/map/BattleMapController.h"

namespace engine {
class World;
}

namespace game {

// The base of a battle map's own script: a component on the map's root,
// next to its BattleMapController, whose class name ends in the map's
// eight-digit id. Enemies and bosses find it through the loaded map.
class BattleMapCustomController : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleMapCustomController>& t);

  // The loaded map's script of that kind, null when no map is loaded or it
  // carries none.
  template <class T>
  static T* Find(engine::World& world) {
    BattleMapController* map = BattleMapController::Instance(world);
    return map != nullptr ? map->object().GetComponent<T>() : nullptr;
  }
};

}  // namespace game
