#pragma once

namespace engine {
// A component type's registration (TypeRegistry.h); a class names it in its
// static Describe(TypeBuilder<Self>&), which lists its designer fields and actions.
template <class T>
class TypeBuilder;
}  // namespace engine
