#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() { RectTransform::Of(object()); }

RectTransform* Graphic::rect() const { return object().GetComponent<RectTransform>(); }

Color Graphic::DrawnColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

void Image::SetFillAmount(float amount) { fill_amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

}  // namespace engine
