#pragma once
#include <string_view>

namespace engine {

// A resource path is relative, uses "/", and never leaves the root: no "..",
// no leading "/", no backslash, no empty or "." segment.
bool IsSafeResourcePath(std::string_view path);

// Names that come from a server or a file (table, bundle, file names) before
// they touch a path: letters, digits, "_", "-", ".", not starting with a dot.
bool IsSafeName(std::string_view name);

}  // namespace engine
