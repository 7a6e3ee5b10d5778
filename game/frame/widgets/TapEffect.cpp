#include "game/frame/widgets/TapEffect.h"

#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void TapEffect::Awake() { world().KeepAcrossScenes(&object()); }

engine::Vec3 TapEffect::ScreenToWorld(engine::Vec2 screen) const {
  const engine::Input& input = engine::Input::Of(world());
  const float w = static_cast<float>(input.screen_width()), h = static_cast<float>(input.screen_height());
  const engine::Vec2 from_centre{screen.x - w / 2, screen.y - h / 2};
  if (const engine::Camera* cam = camera.Get()) {
    const engine::Vec3 view = cam->ViewPosition();
    const float units_per_pixel = h > 0 ? 2 * cam->size / h : 1.0f;
    return {view.x + from_centre.x * units_per_pixel, view.y + from_centre.y * units_per_pixel, view.z + 10};
  }
  return {from_centre.x, from_centre.y, 10};
}

void TapEffect::Update() {
  const engine::Input& input = engine::Input::Of(world());
  if (input.touchCount() == 0) return;
  const engine::Touch& touch = input.GetTouch(0);
  const bool began = touch.phase == engine::TouchPhase::Began;
  const bool held = touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled;
  if (!began && !held) return;
  const engine::Vec3 point = ScreenToWorld(touch.position);
  if (began) {
    ++tap_count_;
    for (const auto& ref : tap_effects)
      if (engine::SceneObject* o = ref.Get()) o->SetWorldPosition(point);
  }
  if (held) {
    ++hold_frames_;
    for (const auto& ref : hold_effects)
      if (engine::SceneObject* o = ref.Get()) o->SetWorldPosition(point);
  }
}

void TapEffect::Describe(engine::TypeBuilder<TapEffect>& t) {
  t.Field("tap_effects", &TapEffect::tap_effects)
      .Field("hold_effects", &TapEffect::hold_effects)
      .Field("camera", &TapEffect::camera);
}

}  // namespace game
