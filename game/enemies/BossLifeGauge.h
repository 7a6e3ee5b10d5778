#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/EnemyLifeGaugeBase.h"

namespace engine {
class Text;
}

namespace game {

// The wide HP gauge of a boss, with its name and level. Boss gauges stack
// upward from the factory's default_boss_gauge_y, one boss_gauge_height apart, in
// the order they are made; a gauge takes its place when it is made and
// keeps it, so a gauge made after another's death fills the highest place
// counted from the gauges still on screen (not the gap the dead one left).
class BossLifeGauge : public EnemyLifeGaugeBase {
 public:
  static void Describe(engine::TypeBuilder<BossLifeGauge>& t);

  // ---- Designer fields ----
  engine::Ref<engine::Text> name;   // MstEnemy.name
  engine::Ref<engine::Text> level;  // "Lv." and the total level

  // Active, name and level, shown, visible, grown in over 0.5 s, bars at the
  // enemy's HP, placed at (0, default_boss_gauge_y + boss_gauge_count ×
  // boss_gauge_height); the factory's boss_gauge_count then rises by one.
  void Init(EnemyObject* enemy) override;
  // The scale node at scale one (true) or zero (false).
  void SetVisible(bool visible) override;

 protected:
  // The end of the death shrink also gives back the gauge's place.
  void FinishDead() override;
};

}  // namespace game
