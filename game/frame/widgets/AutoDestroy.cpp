#include "game/frame/widgets/AutoDestroy.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void AutoDestroy::OnEnable() { StartRoutine(DestroyLater()); }

engine::Routine AutoDestroy::DestroyLater() {
  co_await engine::Seconds(delay);
  world().Destroy(&object());
}

void AutoDestroy::Describe(engine::TypeBuilder<AutoDestroy>& t) { t.Field("delay", &AutoDestroy::delay); }

}  // namespace game
