#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/battle/bullets/CommonBullet.h"

namespace game {

// A bullet that flies division_frame steps and then splits: it releases
// division_num bullets division_bullet_id evenly round the circle from
// division_base_degree (their author and parent its own) and ends.
class DivisionBullet : public CommonBullet {
 public:
  static void Describe(engine::TypeBuilder<DivisionBullet>& t);

  // ---- Designer fields ----
  int division_frame = 60;  // steps flown before the split
  int division_num = 8;     // bullets released; 0 or less releases none
  int division_bullet_id = 0;
  float division_first_speed = 0;  // world units per step of the released bullets
  float division_base_degree = 0;  // heading of the first released bullet

  void Init(float x, float y, float high, int attack_id, BattleCharObject* author, BattleObject* parent,
            std::int64_t forced_id) override;
  void updateControllable() override;
  // Heading of released bullet i: base + i x 360 / division_num, as reals.
  float DivisionDegree(int i) const;

  int DivisionCnt() const { return division_cnt_; }

 private:
  int division_cnt_ = 0;
};

}  // namespace game
