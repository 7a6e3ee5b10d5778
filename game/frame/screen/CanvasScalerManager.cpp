#include "game/frame/screen/CanvasScalerManager.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace game {

bool CanvasScalerManager::IsWideScreen(engine::World& world) {
  const engine::Input& input = engine::Input::Of(world);
  return static_cast<float>(input.screen_width()) / static_cast<float>(input.screen_height()) > 0.6666667f;
}

void CanvasScalerManager::Start() {
  auto* scaler = object().GetComponent<engine::CanvasScaler>();
  if (scaler == nullptr || !IsWideScreen(world())) return;
  scaler->SetReferenceResolution({640, 960});
  scaler->SetMatchWidthOrHeight(1);
}

}  // namespace game
