#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// Parts of RegisterFrameTypes, each in a source of its own, so that no one
// source instantiates the factories of every frame type; RegisterFrameTypes
// calls each at its place in the registration order.

// Icons and dialogs.
void RegisterFrameIconAndDialogTypes(engine::TypeRegistry& types);
// Buttons, tabs, the header and the other small widgets.
void RegisterFrameWidgetTypes(engine::TypeRegistry& types);
// Screen fitting and attribution.
void RegisterFrameScreenTypes(engine::TypeRegistry& types);
// Asset bundles and ads.
void RegisterFrameBundleAndAdTypes(engine::TypeRegistry& types);
}  // namespace game
