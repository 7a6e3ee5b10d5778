#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/battle/bullets/CommonBullet.h"

namespace game {

// A bullet whose heading turns by a fixed amount per step until it has
// turned curve_max degrees in all, then flies straight.
class CurveBullet : public CommonBullet {
 public:
  static void Describe(engine::TypeBuilder<CurveBullet>& t);

  // ---- Designer fields ----
  float curve_degree = 0;  // degrees per step, + counter-clockwise
  float curve_max = 90;    // degrees turned in all

  // The turn of this life is the one SetCurveDegree gave since the last
  // start, else curve_degree; the override is then forgotten.
  void Init(float x, float y, float high, int attack_id, BattleCharObject* author, BattleObject* parent,
            std::int64_t forced_id) override;
  // Overrides curve_degree for the next life only.
  void SetCurveDegree(float degree_per_step);
  void updateControllable() override;

  float CurrentCurveDegree() const { return curve_degree_; }
  float AddedDegree() const { return add_degree_; }

 private:
  bool has_updated_curve_degree_ = false;
  float updated_curve_degree_ = 0;
  float curve_degree_ = 0;
  float add_degree_ = 0;
};

}  // namespace game
