#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// A part of RegisterFrameTypes in a source of its own, so that no one source
// instantiates the factories of every frame type; RegisterFrameTypes calls it
// at its place in the registration order.

// Icons and dialogs.
void RegisterFrameIconAndDialogTypes(engine::TypeRegistry& types);
}  // namespace game
