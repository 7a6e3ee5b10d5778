#include "game/frame/widgets/AutoDestroy.h"

#include "engine/core/World.h"

namespace game {

void AutoDestroy::OnEnable() { StartRoutine(DestroyLater()); }

engine::Routine AutoDestroy::DestroyLater() {
  co_await engine::Seconds(delay);
  world().Destroy(&object());
}

}  // namespace game
