/*
 * Requests the map prefab of an area and turns its arrival into a finished or a failed state.
 * LoadMap and LoadMapTutorial choose the source and pass on to LoadMapOf, which clears the old
 * result and sends the request; OnMapArrived checks the answer and stores the controller. While
 * both flags are false after a request, the map is still on its way.
 */
#include "game/battle/map/BattleMapManager.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/map/BattleMapController.h"
#include "game/data/MenuGameData.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"

namespace game {

BattleMapController* BattleMapManager::Map() const { return battle_map_controller_.Get(); }

void BattleMapManager::LoadMap() {
  MenuGameData& menu = MenuGameData::Instance(world());
  LoadMapOf(menu.SelectedAreaID, menu.IsTutorial);
}

void BattleMapManager::LoadMapTutorial() { LoadMapOf(MenuGameData::Instance(world()).SelectedAreaID, true); }

void BattleMapManager::LoadMapOf(int area_id, bool built_in) {
  // The old result is cleared before the request goes out, so an answer delivered during the call
  // would not be overwritten.
  is_load_finish_map_ = false;
  is_load_failed_ = false;
  battle_map_controller_.Reset();
  const std::string name = PrefabName::BattleMap(area_id);
  // The callback holds a Ref instead of a plain pointer because it can run after this manager is
  // gone, and the Ref then yields null.
  engine::Ref<BattleMapManager> self(this);
  auto arrived = [self](engine::SceneObject* map) {
    if (BattleMapManager* m = self.Get())
      m->OnMapArrived(map);
    else if (map)
      map->world().Destroy(map);  // the battle ended before its map came
  };
  const engine::RoutineId handle =
      built_in
          ? PrefabFactory::CreateFromResource(world(), name, PrefabFactory::PrefabType::BattleMap, arrived)
          : PrefabFactory::CreateFromAssetBundle(world(), name, PrefabFactory::PrefabType::BattleMap,
                                                 arrived);
  if (handle == 0) {
    // No factory: nothing will ever arrive.
    world().log().Error("BattleMapManager: map '" + name + "' cannot be requested");
    is_load_failed_ = true;
  }
}

void BattleMapManager::OnMapArrived(engine::SceneObject* map) {
  if (map == nullptr) {
    world().log().Error("BattleMapManager: the map of this area did not load");
    is_load_failed_ = true;
    return;
  }
  BattleMapController* controller = map->GetComponent<BattleMapController>();
  if (controller == nullptr) {
    // Without its controller the map has no grid, start position or camera.
    world().log().Error("BattleMapController is not attached in map.");
    // The map has no owner yet at this point, so it is removed here or it would stay in the scene.
    world().Destroy(map);
    is_load_failed_ = true;
    return;
  }
  battle_map_controller_.Reset(controller);
  map->SetParent(root.Get());
  // Set last, so whoever sees the load as finished finds the controller stored and the map under
  // its parent.
  is_load_finish_map_ = true;
}

void BattleMapManager::Describe(engine::TypeBuilder<BattleMapManager>& t) {
  t.Field("root", &BattleMapManager::root).Field("rain_effect", &BattleMapManager::rain_effect);
}

}  // namespace game
