/*
 * Adds height and spin to the burst of a pickup. Begin calls DrawWait to fix the hovering point,
 * the kind's Init then calls ResetArc, and FixedUpdate calls StepAppear once per burst step.
 */
#include "game/battle/pickups/BattlePickupArcObject.h"

#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

void BattlePickupArcObject::ResetArc() {
  // A recycled pickup still has the height and spin its last burst ended with, so both are cleared
  // before it is shown.
  if (engine::SceneObject* h = higher_position.Get()) h->SetLocalPosition({0, 0, 0});
  if (engine::SceneObject* r = rotate.Get()) r->SetLocalRotation(BaseTilt());
}

void BattlePickupArcObject::DrawWait() {
  engine::Random& random = world().random();
  const float a = random.Range(0.0f, 360.0f) * kDegToRad;
  // One extra for both axes: the ring moves up and to the right.
  const float e = random.Range(0.0f, static_cast<float>(appear_distance_random));
  const auto d = static_cast<float>(appear_distance);
  // With start (0, 0), distance 100, extra 20 and angle 0 the point is (120, 20).
  wait_pos = {start_pos.x + e + std::cos(a) * d, start_pos.y + e + std::sin(a) * d, 0};
  // A random_frame of 0 or less adds no wait and takes no draw.
  wait_random_frame = random_frame > 0 ? random.Range(0, random_frame) : 0;
}

void BattlePickupArcObject::StepAppear(float t) {
  if (engine::SceneObject* h = higher_position.Get())
    h->SetLocalPosition({0, Eased(higher_curve, t) * appear_max_height, 0});
  // A curve value of 0.5, a maximum of 360 and a tilt of -30 give 150 degrees.
  if (engine::SceneObject* r = rotate.Get())
    r->SetLocalRotation(Eased(rotate_curve, t) * appear_max_rotate + BaseTilt());
}

void BattlePickupArcObject::Describe(engine::TypeBuilder<BattlePickupArcObject>& t) {
  using T = BattlePickupArcObject;
  t.Base<BattlePickupObject>()
      .Field("higher_position", &T::higher_position)
      .Field("rotate", &T::rotate)
      .Field("higher_curve", &T::higher_curve)
      .Field("rotate_curve", &T::rotate_curve)
      .Field("appear_distance_random", &T::appear_distance_random)
      .Field("appear_max_height", &T::appear_max_height)
      .Field("appear_max_rotate", &T::appear_max_rotate)
      .Field("random_frame", &T::random_frame);
}

}  // namespace game
