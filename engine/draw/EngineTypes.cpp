#include "engine/draw/EngineTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& types) {
  types.Register<SpriteRenderer>("SpriteRenderer")
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flip_x", &SpriteRenderer::flip_x)
      .Field("flip_y", &SpriteRenderer::flip_y)
      .Field("sorting_layer", &SpriteRenderer::sorting_layer)
      .Field("sorting_order", &SpriteRenderer::sorting_order)
      .Field("material", &SpriteRenderer::material);
  types.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("play_on_awake", &AudioSource::play_on_awake)
      .Field("scaled_time", &AudioSource::scaled_time);
}

}  // namespace engine
