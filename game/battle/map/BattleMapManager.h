#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

class BattleMapController;

// Loads the battle map of the selected area when the battle loads and keeps
// its controller. The map is the template "BattleMap" + the area id in eight
// digits, built-in in the tutorial battle and from the bundles otherwise.
// The World's service while it lives.
class BattleMapManager : public engine::WorldService<BattleMapManager> {
 public:
  static void Describe(engine::TypeBuilder<BattleMapManager>& t);
  // Designer fields.
  engine::Ref<engine::SceneObject> root;         // parent of the loaded map
  engine::Ref<engine::SceneObject> rain_effect;  // the rain screen effect of the scene

  // Loads the map of the menu selection's area (the tutorial form in the
  // tutorial battle).
  void LoadMap();
  void LoadMapTutorial();
  // Loads the map of this area, from the built-in resources or the bundles.
  void LoadMapOf(int area_id, bool built_in);

  // The map arrived with its controller and is placed under root.
  bool IsLoadFinishMap() const { return is_load_finish_map_; }
  // The map did not arrive, or arrived without its controller (then it is
  // destroyed): the battle cannot be fought.
  bool IsLoadFailed() const { return is_load_failed_; }
  BattleMapController* Map() const;

 private:
  void OnMapArrived(engine::SceneObject* map);

  engine::Ref<BattleMapController> battle_map_controller_;
  bool is_load_finish_map_ = false;
  bool is_load_failed_ = false;
};

}  // namespace game
