#include "game/frame/icons/TypeIcon.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void TypeIcon::SetType(ElementType type) {
  engine::Ref<engine::SceneObject>* badges[] = {&type_icon_none,   &type_icon_sword, &type_icon_arrow,
                                                &type_icon_fire,   &type_icon_water, &type_icon_thunder,
                                                &type_icon_ground, &type_icon_plant, &type_icon_ice};
  for (auto* b : badges)
    if (auto* o = b->Get()) o->SetActive(false);
  const int n = static_cast<int>(type);
  if (n < 0 || n > 8) return;
  if (auto* o = badges[n]->Get()) o->SetActive(true);
}

void TypeIcon::Describe(engine::TypeBuilder<TypeIcon>& t) {
  t.Field("type_icon_none", &TypeIcon::type_icon_none)
      .Field("type_icon_sword", &TypeIcon::type_icon_sword)
      .Field("type_icon_arrow", &TypeIcon::type_icon_arrow)
      .Field("type_icon_fire", &TypeIcon::type_icon_fire)
      .Field("type_icon_water", &TypeIcon::type_icon_water)
      .Field("type_icon_thunder", &TypeIcon::type_icon_thunder)
      .Field("type_icon_ground", &TypeIcon::type_icon_ground)
      .Field("type_icon_plant", &TypeIcon::type_icon_plant)
      .Field("type_icon_ice", &TypeIcon::type_icon_ice);
}

}  // namespace game
