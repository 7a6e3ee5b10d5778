/*
 * Enters a canvas in the UiSystem while it is enabled and converts between screen pixels and
 * canvas units. The scale factor, pixels per canvas unit, is worked out on each call from the
 * current screen and an enabled CanvasScaler on the same object. Size and both conversions build
 * on it, so it must stay above zero.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Awake() { RectTransform::Of(object()); }

void Canvas::OnEnable() { UiSystem::Of(world()).AddCanvas(this); }

void Canvas::OnDisable() {
  // HasState is asked first, so a world without a UiSystem is left alone.
  if (world().HasState<UiSystem>()) UiSystem::Of(world()).RemoveCanvas(this);
}

void Canvas::OnDestroy() {
  if (world().HasState<UiSystem>()) UiSystem::Of(world()).RemoveCanvas(this);
}

float Canvas::ScaleFactor() const {
  // A disabled scaler counts as none, which makes one canvas unit one pixel.
  if (auto* scaler = object().GetComponent<CanvasScaler>(); scaler && scaler->enabled())
    return scaler->ScaleFactor();
  return 1.0f;
}

Vec2 Canvas::Size() const {
  const Input& input = Input::Of(world());
  const float s = ScaleFactor();
  // With a factor of 2, a 1280x1920 screen is a canvas of 640x960 units.
  return {static_cast<float>(input.screen_width()) / s, static_cast<float>(input.screen_height()) / s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
  const Input& input = Input::Of(world());
  const Vec2 centre{static_cast<float>(input.screen_width()) / 2,
                    static_cast<float>(input.screen_height()) / 2};
  // The origin moves to the centre before scaling: on a 1280x1920 screen with factor 2, pixel
  // (1280, 1920) becomes (320, 480). CanvasToScreen undoes the steps in reverse order.
  return (screen - centre) * (1.0f / ScaleFactor());
}

Vec2 Canvas::CanvasToScreen(Vec2 canvas) const {
  const Input& input = Input::Of(world());
  const Vec2 centre{static_cast<float>(input.screen_width()) / 2,
                    static_cast<float>(input.screen_height()) / 2};
  return centre + canvas * ScaleFactor();
}

float CanvasScaler::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
  // Written as negated tests so that NaN is caught along with zero and negative sizes, none of
  // which the logarithms could take.
  if (!(reference.x > 0) || !(reference.y > 0) || !(screen.x > 0) || !(screen.y > 0)) return 1.0f;
  // std::clamp would let NaN through, so it is turned into 0, fitting by width.
  match = std::clamp(std::isnan(match) ? 0.0f : match, 0.0f, 1.0f);
  const float log_w = std::log2(screen.x / reference.x);
  const float log_h = std::log2(screen.y / reference.y);
  // Blending logarithms makes opposite ratios cancel: twice the reference width and half its
  // height give 1 at match 0.5. For 1280x960 against 640x960, match 0 gives 2, match 1 gives 1 and
  // match 0.5 about 1.41.
  return std::pow(2.0f, log_w + (log_h - log_w) * match);
}

float CanvasScaler::ScaleFactor() const {
  // Callers divide by this, so a factor that is not above zero falls back to 1.
  if (ui_scale_mode == ScaleMode::ConstantPixelSize) return scale_factor > 0 ? scale_factor : 1.0f;
  const Input& input = Input::Of(world());
  return ScaleFactorFor({static_cast<float>(input.screen_width()), static_cast<float>(input.screen_height())},
                        reference_resolution, match_width_or_height);
}

void CanvasScaler::SetReferenceResolution(Vec2 reference) {
  reference_resolution = reference;
  // The field is set first, so the new layout already sees it. Writing the field directly starts
  // no layout here.
  if (auto* r = object().GetComponent<RectTransform>()) r->Relayout();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  match_width_or_height = match;
  if (auto* r = object().GetComponent<RectTransform>()) r->Relayout();
}

void Canvas::Describe(TypeBuilder<Canvas>& t) { t.Field("sort_order", &Canvas::sort_order); }

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& t) {
  t.Field("ui_scale_mode", &CanvasScaler::ui_scale_mode)
      .Field("reference_resolution", &CanvasScaler::reference_resolution)
      .Field("match_width_or_height", &CanvasScaler::match_width_or_height)
      .Field("scale_factor", &CanvasScaler::scale_factor);
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocks_raycasts", &CanvasGroup::blocks_raycasts);
}

}  // namespace engine
