#pragma once

namespace engine {

class TypeRegistry;

// Registers the engine's own component types (sprite renderers, audio
// sources) with their designer fields, for templates and scenes.
void RegisterEngineTypes(TypeRegistry& types);

}  // namespace engine
