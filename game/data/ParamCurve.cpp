#include "game/data/ParamCurve.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void ParamCurve::Awake() {
  WorldService::Awake();
  world().KeepAcrossScenes(&object());
}

void ParamCurve::Describe(engine::TypeBuilder<ParamCurve>& t) {
  t.Field("curve_param_hp", &ParamCurve::curve_param_hp)
      .Field("curve_param_sp", &ParamCurve::curve_param_sp)
      .Field("curve_param_attack", &ParamCurve::curve_param_attack)
      .Field("curve_param_def", &ParamCurve::curve_param_def)
      .Field("curve_exp", &ParamCurve::curve_exp)
      .Field("curve_drop_jewel", &ParamCurve::curve_drop_jewel)
      .Field("curve_drop_exp", &ParamCurve::curve_drop_exp)
      .Field("curve_sound_volume", &ParamCurve::curve_sound_volume)
      .Field("curve_sp_enemy_lot", &ParamCurve::curve_sp_enemy_lot);
}

}  // namespace game
