#include "game/frame/screen/DisaableOnOffline.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"

namespace game {

void DisaableOnOffline::Start() {
  if (!world().State<GlobalData>().IsOffline) return;
  if (engine::SceneObject* t = target.Get()) t->SetActive(false);
}

void DisaableOnOffline::Describe(engine::TypeBuilder<DisaableOnOffline>& t) {
  t.Field("target", &DisaableOnOffline::target);
}

}  // namespace game
