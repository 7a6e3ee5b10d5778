#include "game/menus/areamap/AreaSelectRoad.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/data/PlayerQuestManager.h"

namespace game {

void AreaSelectRoad::SetSelectable() {
  const bool cleared = PlayerQuestManager::GetIsClearArea(world(), mst_id);
  if (engine::Image* image = road_image.Get()) image->color = cleared ? engine::Color{1, 1, 1, 1} : kLocked;
}

void AreaSelectRoad::SetSelectableForceDisactive() {
  if (engine::Image* image = road_image.Get()) image->color = kLocked;
}

void AreaSelectRoad::Describe(engine::TypeBuilder<AreaSelectRoad>& t) {
  t.Field("size_obj", &AreaSelectRoad::size_obj).Field("road_image", &AreaSelectRoad::road_image);
}

}  // namespace game
