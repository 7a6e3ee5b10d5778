#include "engine/draw/Camera.h"
#include "engine/draw/TileMap.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// Registers the tile map and the camera with their designer fields.
void RegisterMapEngineTypes(TypeRegistry& types) {
  types.Register<TileMap>("TileMap")
      .Field("origin_x", &TileMap::origin_x)
      .Field("origin_y", &TileMap::origin_y)
      .Field("palette", &TileMap::palette)
      .Field("rows", &TileMap::rows);
  types.Register<Camera>("Camera")
      .Field("size", &Camera::size)
      .Field("depth", &Camera::depth)
      .Field("background", &Camera::background);
}

}  // namespace engine
