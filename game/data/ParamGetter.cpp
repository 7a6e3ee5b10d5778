#include "game/data/ParamGetter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/data/ParamCurve.h"

namespace game {

namespace {

// The curve member of the World's ParamCurve, or null (logged) without one.
const engine::Curve* CurveOf(engine::World& world, engine::Curve ParamCurve::*member) {
  const ParamCurve* curves = ParamCurve::Instance(world);
  if (curves == nullptr) {
    world.log().Error("ParamGetter: no ParamCurve in this World; the stat reads as 0");
    return nullptr;
  }
  return &(curves->*member);
}

template <class Row>
int GetInt(engine::World& world, const Row* row, int level, engine::Curve ParamCurve::*member) {
  if (row == nullptr) return 0;
  const engine::Curve* curve = CurveOf(world, member);
  if (curve == nullptr) return 0;
  return ParamGetter::Lerp(row->min, row->max, ParamGetter::Factor(*curve, level));
}

}  // namespace

float ParamGetter::Factor(const engine::Curve& curve, int level) {
  const float t = curve.Evaluate(static_cast<float>(level) / 100.0f);
  if (std::isnan(t)) return 0.0f;
  return std::clamp(t, 0.0f, 1.0f);
}

int ParamGetter::Lerp(int min, int max, float t) {
  // The span is taken in 64 bits so that extreme designer values cannot overflow.
  const float span = static_cast<float>(static_cast<std::int64_t>(max) - min);
  const float v = static_cast<float>(min) + span * t;
  return engine::TruncToInt(v);
}

float ParamGetter::Lerp(float min, float max, float t) { return min + (max - min) * t; }

int ParamGetter::Get(engine::World& world, const MstTsukaimaHP* row, int level) {
  return GetInt(world, row, level, &ParamCurve::curve_param_hp);
}

int ParamGetter::Get(engine::World& world, const MstTsukaimaSHP* row, int level) {
  return GetInt(world, row, level, &ParamCurve::curve_param_sp);
}

int ParamGetter::Get(engine::World& world, const MstAtkTable* row, int level) {
  return GetInt(world, row, level, &ParamCurve::curve_param_attack);
}

int ParamGetter::Get(engine::World& world, const MstLvupExp* row, int level) {
  return GetInt(world, row, level, &ParamCurve::curve_exp);
}

float ParamGetter::Get(engine::World& world, const MstDefTable* row, int level) {
  if (row == nullptr) return 0.0f;
  const engine::Curve* curve = CurveOf(world, &ParamCurve::curve_param_def);
  if (curve == nullptr) return 0.0f;
  return Lerp(row->min, row->max, Factor(*curve, level));
}

}  // namespace game
