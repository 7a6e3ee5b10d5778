#include "game/frame/ParamCurve.h"

#include "engine/core/World.h"

namespace game {

ParamCurve* ParamCurve::Instance(engine::World& world) { return world.Service<ParamCurve>(); }

void ParamCurve::Awake() {
  world().KeepAcrossScenes(&object());
  world().SetService<ParamCurve>(this);
}

void ParamCurve::OnDestroy() { world().ClearService<ParamCurve>(this); }

}  // namespace game
