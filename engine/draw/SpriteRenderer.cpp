#include "engine/draw/SpriteRenderer.h"

#include "engine/codec/JsonRecord.h"
#include "engine/core/World.h"
#include "engine/draw/Drawing.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void SpriteRenderer::Awake() { sequence_ = world().State<Drawing>().NextSequence(); }
void SpriteRenderer::OnEnable() { world().State<Drawing>().Show(this); }
void SpriteRenderer::OnDisable() { world().State<Drawing>().Hide(this); }

bool SpriteRenderer::SetSortingLayer(std::string_view name) {
  const std::optional<int> layer = world().State<Drawing>().SortingLayerOf(name);
  if (!layer) {
    world().log().Error("SpriteRenderer on '" + object().Path() + "': no sorting layer '" +
                        std::string(name) + "'; stays on " + std::to_string(sorting_layer));
    return false;
  }
  sorting_layer = *layer;
  return true;
}

std::string_view SpriteRenderer::SortingLayerName() const {
  return world().State<Drawing>().SortingLayerName(sorting_layer);
}

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
  t.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flip_x", &SpriteRenderer::flip_x)
      .Field("flip_y", &SpriteRenderer::flip_y)
      .Field("sorting_layer", &SpriteRenderer::sorting_layer)
      .Field("sorting_order", &SpriteRenderer::sorting_order)
      .Field("material", &SpriteRenderer::material);
}

}  // namespace engine
