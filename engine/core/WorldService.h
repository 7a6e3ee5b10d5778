#pragma once
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

// A component that is its World's service of type Self while it lives:
//
//   class Snd : public engine::WorldService<Snd> { ... };
//   class Scene_Battle : public engine::WorldService<Scene_Battle, SceneController> { ... };
//
// Awake runs Base::Awake first, then registers the component as
// world().Service<Self>(); the World drops the entry when the component is
// destroyed, so there is nothing to clear in OnDestroy. A second Self waking
// while the first lives is a programming error and the first stays (see
// World::SetService). Base is Component or another component class; its own
// Awake still runs. A Self that overrides Awake calls WorldService::Awake()
// (the base's) first, as with any base class.
template <class Self, class Base = Component>
class WorldService : public Base {
  static_assert(std::is_base_of_v<Component, Base>, "a WorldService is a component");

 public:
  using Base::Base;

  // The World's live Self, or null when none is awake.
  static Self* Instance(World& world) { return world.Service<Self>(); }

  void Awake() override {
    static_assert(std::is_base_of_v<WorldService, Self>, "Self derives from WorldService<Self, ...>");
    Base::Awake();
    this->world().template SetService<Self>(static_cast<Self*>(this));
  }
};

}  // namespace engine
