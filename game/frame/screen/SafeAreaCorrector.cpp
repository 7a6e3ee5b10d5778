#include "game/frame/screen/SafeAreaCorrector.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace game {

void SafeAreaCorrector::Awake() {
  target_.Reset(engine::RectTransform::Of(object()));
  ApplySafeArea();
}

void SafeAreaCorrector::ApplySafeArea() {
  engine::RectTransform* rect = target_.Get();
  if (rect == nullptr) return;
  const engine::Input& input = engine::Input::Of(world());
  const float w = static_cast<float>(input.screen_width()), h = static_cast<float>(input.screen_height());
  const engine::Rect safe = input.safe_area();
  const float x0 = safe.x / w, x1 = (safe.x + safe.width) / w;
  const float y0 = safe.y / h, y1 = (safe.y + safe.height) / h;
  auto clamp = [&](engine::Vec2 a) {
    return engine::Vec2{std::clamp(a.x, x0, std::max(x0, x1)), std::clamp(a.y, y0, std::max(y0, y1))};
  };
  rect->SetAnchors(clamp(rect->anchor_min), clamp(rect->anchor_max));
}

}  // namespace game
