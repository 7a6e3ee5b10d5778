/*
 * Turns an amount of experience into orbs that start at one point and head for the counter. Create
 * leaves the division to Split, whose callback makes one orb per value and reports whether that
 * worked.
 */
#include "game/battle/pickups/BattleExpOrbFactory.h"

namespace game {

void BattleExpOrbFactory::Create(engine::Vec3 start, int total) {
  Split(total, "orb", [&](int value) { return CreateCore(start, value) != nullptr; });
}

BattleExpOrbObject* BattleExpOrbFactory::CreateCore(engine::Vec3 start, int value) {
  BattleExpOrbObject* orb = Obtain(value, "BattleExpOrbObject");
  if (orb == nullptr) return nullptr;
  // The counter's local position is read once per orb, at creation; without a target a default
  // Vec3 is used.
  const engine::SceneObject* counter = target.Get();
  orb->Init(start, counter != nullptr ? counter->LocalPosition() : engine::Vec3{});
  Enlist(orb);
  return orb;
}

void BattleExpOrbFactory::Describe(engine::TypeBuilder<BattleExpOrbFactory>& t) {
  t.Base<BattlePickupFactory>().Field("target", &BattleExpOrbFactory::target);
}

}  // namespace game
