#pragma once
#include "engine/core/Curve.h"

namespace engine {
class Random;
class World;
struct Material;
}  // namespace engine

namespace game {

class EnemyFactory;
class EnemyObject;

// The step counts of the timed tints an enemy shows over its material
// (damage, buff, debuff) and the choice of the material they leave.
struct EnemyTints {
  int damage_cnt = 0;
  int buff_cnt = 0;
  int debuff_cnt = 0;

  // Counts each running tint down by one step, in the order damage, buff,
  // debuff, and calls back_to_material as each one runs out (the material is
  // chosen again with the later counts not yet stepped).
  template <class F>
  void Step(F&& back_to_material) {
    for (int* cnt : {&damage_cnt, &buff_cnt, &debuff_cnt}) {
      if (*cnt <= 0) continue;
      if (--*cnt == 0) back_to_material();
    }
  }

  // The material of the tints that still count: a running timed tint first
  // (damage, buff, debuff), then a bad status (poison, paralyze), else the
  // default.
  const engine::Material& Current(const EnemyFactory& factory, bool poison, bool paralyze) const;

  // Starts the tints of a buff group: each of its buff or debuff rows
  // restarts that count. Returns the material of the group's last such row,
  // the one to show (null without such a row or without a factory).
  const engine::Material* StartBuffGroup(engine::World& world, const EnemyFactory* factory, int group_id,
                                         int buff_fade, int debuff_fade);
};

// The fall an enemy dies in: a random spin and a slide away from the centre
// line, a drop to the ground and then a repeating bounce.
struct EnemyDeathFall {
  int bound_cnt = 0;
  float add_rot = 0;
  float rot = 0;
  float add_x = 0;
  float add_y = 0;
  bool fallen = false;

  // A spin of 3..5 degrees a step either way, and a slide of speed units a
  // step at -45..45 degrees, away from x == 0 (from where the enemy stands at x).
  void Begin(engine::Random& random, float x, float speed);

  // One step: drops high by fall_speed until the ground, then bounces by the
  // curve over bound_frame steps (none without steps) scaled by high_max;
  // slides x, y and turns rot.
  void Step(float& x, float& y, float& high, const engine::Curve& bound, int bound_frame, float high_max,
            float fall_speed);
};

// One step of a dead enemy: END once it has left the canvas, otherwise the
// fall's step, shown on the enemy's spin, ground and height nodes.
void StepDeathFall(EnemyObject& enemy, EnemyDeathFall& fall, const engine::Curve& bound, int bound_frame,
                   float high_max, float fall_speed);

}  // namespace game
