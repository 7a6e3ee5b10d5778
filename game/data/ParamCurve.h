#pragma once
#include "engine/core/Curve.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// The designer's tuning curves, each evaluated on an input of 0 to 1.
// Persistent; the World's service while it lives.
class ParamCurve : public engine::WorldService<ParamCurve> {
 public:
  static void Describe(engine::TypeBuilder<ParamCurve>& t);
  engine::Curve curve_param_hp;      // familiar hit points, input level / 100
  engine::Curve curve_param_sp;      // familiar skill points, input level / 100
  engine::Curve curve_param_attack;  // familiar attack and enemy stats, input level / 100
  engine::Curve curve_param_def;     // familiar defence, input level / 100
  engine::Curve curve_exp;           // experience per familiar level, input level / 100
  engine::Curve curve_drop_jewel;    // enemy jewel drops, input level / 300
  engine::Curve curve_drop_exp;      // enemy experience drops, input level / 300
  engine::Curve curve_sound_volume;  // master volumes, input the setting 0..1
  engine::Curve curve_sp_enemy_lot;  // special-enemy lottery, input highest total level / 300

  void Awake() override;
};

}  // namespace game
