#include "engine/draw/ImageEffect.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/draw/Drawing.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

float Clamp01(float v) { return std::isnan(v) ? 0.0f : (v < 0 ? 0.0f : (v > 1 ? 1.0f : v)); }

}  // namespace

void ImageEffect::Awake() {
  sequence_ = world().State<Drawing>().NextSequence();
  if (kind.empty())
    world().log().Error("ImageEffect on '" + object().Path() + "': no kind; it draws nothing");
}

void ImageEffect::OnEnable() { world().State<Drawing>().ShowEffect(this); }
void ImageEffect::OnDisable() { world().State<Drawing>().HideEffect(this); }

float ImageEffect::Amount() const { return Clamp01(amount); }

void ImageEffect::SetAmount(float value) { amount = Clamp01(value); }

void ImageEffect::Describe(TypeBuilder<ImageEffect>& t) {
  t.Field("kind", &ImageEffect::kind)
      .Field("amount", &ImageEffect::amount)
      .Field("order", &ImageEffect::order)
      .Action("SetAmount", &ImageEffect::SetAmount)
      .Action("SetOn", &ImageEffect::SetOn);
}

}  // namespace engine
