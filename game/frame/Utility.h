#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

// The platform number sent to the game server.
enum class Platform_ID : int { unknown = 0, iOS = 1, android = 2, windows = 3 };

struct Utility {
  // This system runs on none of the three named platforms.
  static Platform_ID GetPlatformID() { return Platform_ID::unknown; }
};

struct ComponentExtension {
  // Every component of kind T on the object's descendants at any depth,
  // leaving out those on the object itself (inactive ones only when asked).
  template <class T>
  static std::vector<T*> GetComponentsInChildrenWithoutSelf(const engine::Component& c,
                                                            bool include_inactive) {
    std::vector<T*> out;
    for (engine::SceneObject* child : c.object().children())
      child->GetComponentsInChildren<T>(out, include_inactive);
    return out;
  }
};

}  // namespace game
