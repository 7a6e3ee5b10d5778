#include "game/frame/icons/AreaIcon.h"

#include "engine/core/SceneObject.h"
#include "game/frame/PrefabName.h"

namespace game {

void AreaIcon::SetIcon(int id) {
  mst_id_ = id;
  is_done_ = false;
  area_image_.Reset();
  LoadIcon(
      PrefabName::Area(id), PrefabFactory::PrefabType::AreaIcon,
      [this] {
        if (engine::SceneObject* shown = LoadedObj())
          area_image_.Reset(shown->GetComponent<engine::SpriteRenderer>());
        is_done_ = true;
      },
      [this] { is_done_ = true; });
}

}  // namespace game
