#pragma once

namespace engine {

class TypeRegistry;

// Registers every component type of the engine once, with its designer fields
// and actions: sprite renderers, audio sources, tile maps, cameras, the
// widgets and canvas types, tween animations.
void RegisterEngineTypes(TypeRegistry& types);

}  // namespace engine
