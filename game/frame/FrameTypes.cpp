#include "game/frame/FrameTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/frame/CriticalErrorManager.h"
#include "game/frame/dialogs/DialogCreater.h"
#include "game/frame/Fader.h"
#include "game/frame/ParamCurve.h"
#include "game/frame/SceneControl.h"
#include "game/frame/Scene_Init.h"

namespace game {

void RegisterFrameTypes(engine::TypeRegistry& types) {
  types.Register<SceneControl>("SceneControl");
  types.Register<Scene_Init>("Scene_Init");
  types.Register<Fader>("Fader").Field("images", &Fader::images);
  types.Register<ParamCurve>("ParamCurve")
      .Field("curve_param_hp", &ParamCurve::curve_param_hp)
      .Field("curve_param_sp", &ParamCurve::curve_param_sp)
      .Field("curve_param_attack", &ParamCurve::curve_param_attack)
      .Field("curve_param_def", &ParamCurve::curve_param_def)
      .Field("curve_exp", &ParamCurve::curve_exp)
      .Field("curve_drop_jewel", &ParamCurve::curve_drop_jewel)
      .Field("curve_drop_exp", &ParamCurve::curve_drop_exp)
      .Field("curve_sound_volume", &ParamCurve::curve_sound_volume)
      .Field("curve_sp_enemy_lot", &ParamCurve::curve_sp_enemy_lot);
  types.Register<CriticalErrorManager>("CriticalErrorManager")
      .Field("data_save_error", &CriticalErrorManager::data_save_error);
}

}  // namespace game
