#include "engine/draw/SpriteRenderer.h"

#include "engine/core/World.h"
#include "engine/draw/Drawing.h"

namespace engine {

void SpriteRenderer::Awake() { sequence_ = world().State<Drawing>().Add(this); }

}  // namespace engine
