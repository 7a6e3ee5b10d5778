/*
 * Plays the drop sound once, then lets Split choose the values and CreateCore obtain, start and
 * list a piece for each.
 */
#include "game/battle/pickups/BattleJewelFactory.h"

#include "game/battle/fighters/BattleObject.h"

namespace game {

void BattleJewelFactory::Create(engine::Vec3 start, int total) {
  BattleObject::PlayBattleSE(world(), kSoundDrop);
  // With templates 10 and 1, a total of 12 gives 10, 1, 1.
  Split(total, "jewel", [&](int value) { return CreateCore(start, value) != nullptr; });
}

BattleJewelObject* BattleJewelFactory::CreateCore(engine::Vec3 start, int value) {
  BattleJewelObject* jewel = Obtain(value, "BattleJewelObject");
  if (jewel == nullptr) return nullptr;
  const engine::SceneObject* counter = target.Get();
  jewel->Init(start, counter != nullptr ? counter->LocalPosition() : engine::Vec3{});
  // Listed last, so a recycled piece is shown only after Init has placed it.
  Enlist(jewel);
  return jewel;
}

void BattleJewelFactory::Describe(engine::TypeBuilder<BattleJewelFactory>& t) {
  t.Base<BattlePickupFactory>().Field("target", &BattleJewelFactory::target);
}

}  // namespace game
