#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// A timetable of single bullets placed on a battle map: entry i queues the
// bullet bullet_ids[i] at bullet_pos[i] (height 0, no author, a fresh id)
// when the emitter has counted truncate(bullet_seconds[i] x 60) steps of the
// battle in CONTROLABLE since it started. Each entry fires once.
//
// Template fields: "bullet_seconds" [2.5, ...], "bullet_ids" [120100, ...],
// "bullet_pos" [[0, 100], ...], parallel. Lists of unequal length play the
// shortest length (logged once, when it wakes).
class BattleMapBulletCreater : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleMapBulletCreater>& t);

  // ---- Designer fields ----
  std::vector<float> bullet_seconds;  // seconds of CONTROLABLE battle time
  std::vector<int> bullet_ids;        // attack ids
  std::vector<engine::Vec2> bullet_pos;

  void Awake() override;
  void FixedUpdate() override;

  int Cnt() const { return cnt_; }
  // The step on which entry i fires.
  static int StepOf(float seconds);

 private:
  struct Entry {
    int step = 0;
    int index = 0;  // into the designer lists
  };
  void Prepare();

  std::vector<Entry> entries_;  // by step, then by list order
  std::size_t next_ = 0;        // first entry not yet due
  bool prepared_ = false;
  int cnt_ = 0;
};

}  // namespace game
