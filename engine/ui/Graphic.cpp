/*
 * Gives a drawable widget its rectangle on waking, works out the colour it is drawn in, and
 * registers the fields of Graphic, Image and Text by name.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Adds the rectangle when it is missing; rect() only looks it up, so it relies on this having run.
void Graphic::Awake() { RectTransform::Of(object()); }

RectTransform* Graphic::rect() const { return object().GetComponent<RectTransform>(); }

Color Graphic::DrawnColor() const {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

void Image::SetFillAmount(float amount) {
  // std::clamp lets NaN through because comparisons with NaN are false, so NaN is turned into 0
  // first.
  fill_amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Graphic::Describe(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycast_target", &Graphic::raycast_target);
}

void Image::Describe(TypeBuilder<Image>& t) {
  t.Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("image_type", &Image::type)
      .Field("fill_method", &Image::fill_method)
      .Field("fill_origin", &Image::fill_origin)
      .Field("fill_amount", &Image::fill_amount);
}

void Text::Describe(TypeBuilder<Text>& t) {
  t.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("font_size", &Text::font_size)
      .Field("alignment", &Text::alignment);
}

}  // namespace engine
