#include "game/frame/screen/ObjectScaleCorrector.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/frame/screen/CanvasScalerManager.h"

namespace game {

void ObjectScaleCorrector::Start() {
  if (!CanvasScalerManager::IsWideScreen(world())) return;
  const engine::Input& input = engine::Input::Of(world());
  const float s =
      (static_cast<float>(input.screen_height()) / static_cast<float>(input.screen_width())) / 1.5f;
  object().SetLocalScale({s, s, s});
}

}  // namespace game
