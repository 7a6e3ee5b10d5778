#pragma once
#include <vector>

#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"

namespace game {

// The cactus chariot: it sprays rings of needles while it drives. On each
// step whose count modulo needle_duration matches an entry of
// needle_frames (once a step, however many entries match) it fires a ring
// of needles, 8 at attack level 0 up to 32 at level 100 or more, from a
// random first angle; then it drives on.
class CommonEnemySabotenChariot : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemySabotenChariot>& t);
  static constexpr int kAttackNeedle = 106011;
  static constexpr int kSoundNeedle = 1008;

  // ---- Designer fields ----
  int needle_amount_lv0 = 8;
  int needle_amount_lv_max = 32;
  int needle_duration = 150;       // steps of the spray cycle
  std::vector<int> needle_frames;  // counts of the cycle that fire; empty: none
  float needle_spped = 4;          // units per step

  void initializeCommonEnemy() override;
  // A ring when due, then the walker's tile step.
  void updateMove() override;
  // The needles of one ring at this enemy's attack level.
  int NeedleAmount() const;

  int BulletCnt() const { return bullet_cnt_; }

 private:
  void FireRing();

  int bullet_cnt_ = 0;
};

}  // namespace game
