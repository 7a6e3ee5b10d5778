#pragma once
#include "engine/core/Curve.h"
#include "game/data/MstFamiliarRecords.h"

namespace engine {
class World;
}

namespace game {

// Turns a level into a value between a curve row's min (level 0) and max
// (level 100) through the designer curve of the row's kind (ParamCurve):
// t = curve(level / 100) held to 0..1, value = min + (max - min) * t, in
// 32-bit floats; the int forms truncate toward zero. A null row gives 0, and
// so does a World without its ParamCurve (logged as an error).
class ParamGetter {
 public:
  static int Get(engine::World& world, const MstTsukaimaHP* row, int level);   // curve_param_hp
  static int Get(engine::World& world, const MstTsukaimaSHP* row, int level);  // curve_param_sp
  static int Get(engine::World& world, const MstAtkTable* row, int level);     // curve_param_attack
  static int Get(engine::World& world, const MstLvupExp* row, int level);      // curve_exp
  static float Get(engine::World& world, const MstDefTable* row, int level);   // curve_param_def

  // The formula on its own: t = curve(level / 100) held to 0..1.
  static float Factor(const engine::Curve& curve, int level);
  static int Lerp(int min, int max, float t);
  static float Lerp(float min, float max, float t);
};

}  // namespace game
