/*
 * Moves a pickup through its burst, hovering and flight, one fixed step at a time. Begin resets
 * the state and starts the burst; FixedUpdate then advances one counter per step and changes phase
 * when that counter reaches its length. The kinds join in through DrawWait, StepAppear, RootMove
 * and Arrive. Update only sets the drawing order, so it goes on while the steps are held.
 */
#include "game/battle/pickups/BattlePickupObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/scene/Scene_Battle.h"

namespace game {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

engine::Vec3 Lerp(engine::Vec3 a, engine::Vec3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
}  // namespace

engine::SceneObject* BattlePickupObject::Node() const {
  if (engine::SceneObject* g = global_position.Get()) return g;
  return &object();
}

engine::Vec3 BattlePickupObject::Position() const { return Node()->LocalPosition(); }

void BattlePickupObject::Place(engine::Vec3 p) { Node()->SetLocalPosition(p); }

float BattlePickupObject::Eased(const engine::Curve& curve, float t) {
  if (curve.Empty()) return 0;
  // The clamp keeps a curve from overshooting: a value of 1.2 still ends at the target point.
  return std::clamp(curve.Evaluate(t), 0.0f, 1.0f);
}

BattlePlayerController* BattlePickupObject::CurrentPlayer() const {
  const Scene_Battle* scene = Scene_Battle::Instance(world());
  return scene != nullptr ? scene->GetCurrentPlayer() : nullptr;
}

void BattlePickupObject::Begin(engine::Vec3 start, engine::Vec3 destination) {
  appear_cnt = 0;
  wait_cnt = 0;
  move_cnt = 0;
  start_pos = start;
  dest_pos = destination;
  state = State::Appear;
  // DrawWait measures from start_pos, so that must be set first. Each flight draws anew, also for
  // a recycled pickup.
  DrawWait();
  Place(start);
}

void BattlePickupObject::DrawWait() {
  engine::Random& random = world().random();
  const float a = random.Range(0.0f, 360.0f) * kDegToRad;
  const auto d = static_cast<float>(appear_distance);
  // From start (10, 20) with distance 50, an angle of 90 degrees gives (10, 70).
  wait_pos = {start_pos.x + std::cos(a) * d, start_pos.y + std::sin(a) * d, 0};
  wait_random_frame = random.Range(0, 8);
}

void BattlePickupObject::StepAppear(float) {}

void BattlePickupObject::FixedUpdate() {
  if (!BattleObject::IsBattleControlable(world())) return;
  switch (state) {
    case State::Appear:
      // A length of 0 skips the division and goes straight to the hovering point.
      if (appear_cnt < appear_frame) {
        // A count over a length, divided as reals.
        const float t = static_cast<float>(appear_cnt) / static_cast<float>(appear_frame);
        Place(Lerp(start_pos, wait_pos, Eased(appear_curve, t)));
        StepAppear(t);
        ++appear_cnt;
      } else {
        // With appear_frame 4, t runs 0, 0.25, 0.5, 0.75 and never reaches 1; this extra step puts
        // the node exactly on the point.
        Place(wait_pos);
        state = State::Wait;
      }
      return;
    case State::Wait:
      if (wait_cnt < wait_frame + wait_random_frame) {
        ++wait_cnt;
      } else {
        // The flight goes on from the same wait_pos numbers, now read under the new parent.
        if (engine::SceneObject* move = RootMove()) object().SetParent(move);
        state = State::Move;
      }
      return;
    case State::Move:
      if (move_cnt < move_frame) {
        const float t = static_cast<float>(move_cnt) / static_cast<float>(move_frame);
        Place(Lerp(wait_pos, dest_pos, Eased(move_curve, t)));
        ++move_cnt;
      } else {
        // Arrive has to leave the Move state, or the next step would call it again.
        Arrive();
      }
      return;
    default:
      return;
  }
}

void BattlePickupObject::Update() {
  // A y of 50 gives -1000 and a y of 100 gives -2000.
  if (engine::SpriteRenderer* r = sprite.Get())
    r->sorting_order = engine::TruncToInt(Position().y * kSortingPerY);
}

void BattlePickupObject::Describe(engine::TypeBuilder<BattlePickupObject>& t) {
  using T = BattlePickupObject;
  t.Field("sprite", &T::sprite)
      .Field("global_position", &T::global_position)
      .Field("appear_curve", &T::appear_curve)
      .Field("appear_frame", &T::appear_frame)
      .Field("appear_distance", &T::appear_distance)
      .Field("wait_frame", &T::wait_frame)
      .Field("move_curve", &T::move_curve)
      .Field("move_frame", &T::move_frame);
}

}  // namespace game
