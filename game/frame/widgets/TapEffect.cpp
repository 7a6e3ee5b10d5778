#include "game/frame/widgets/TapEffect.h"

#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void TapEffect::Awake() {
  world().KeepAcrossScenes(&object());
  for (const auto* list : {&tap_effects, &hold_effects})
    for (const auto& ref : *list)
      if (engine::ParticleSystem* p = ref.Get()) p->unscaled_time = true;
}

const engine::Camera* TapEffect::ViewCamera() {
  if (const engine::Camera* cam = camera.Get()) return cam;
  world().State<engine::Cameras>().OnCameras(cameras_);
  return cameras_.empty() ? nullptr : cameras_.front();
}

engine::Vec3 TapEffect::ScreenToWorld(engine::Vec2 screen) {
  const engine::Input& input = engine::Input::Of(world());
  const float w = static_cast<float>(input.screen_width()), h = static_cast<float>(input.screen_height());
  const engine::Vec2 from_centre{screen.x - w / 2, screen.y - h / 2};
  if (const engine::Camera* cam = ViewCamera()) {
    const engine::Vec3 view = cam->ViewPosition();
    const float units_per_pixel = h > 0 && cam->size > 0 ? 2 * cam->size / h : 1.0f;
    return {view.x + from_centre.x * units_per_pixel, view.y + from_centre.y * units_per_pixel, view.z + 10};
  }
  return {from_centre.x, from_centre.y, 10};
}

void TapEffect::EmitAt(const std::vector<engine::Ref<engine::ParticleSystem>>& systems, engine::Vec3 point) {
  for (const auto& ref : systems) {
    engine::ParticleSystem* p = ref.Get();
    if (p == nullptr) continue;
    p->object().SetWorldPosition(point);
    p->Emit(1);
  }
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
    EmitAt(tap_effects, point);
  }
  if (held) {
    ++hold_frames_;
    EmitAt(hold_effects, point);
  }
}

void TapEffect::Describe(engine::TypeBuilder<TapEffect>& t) {
  t.Field("tap_effects", &TapEffect::tap_effects)
      .Field("hold_effects", &TapEffect::hold_effects)
      .Field("camera", &TapEffect::camera);
}

}  // namespace game
