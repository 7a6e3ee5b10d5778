/*
 * Adds to the arc flight what is particular to a jewel: a random tilt at the start and the credit
 * at the end. Init prepares the piece for the factory, and the inherited FixedUpdate calls
 * RootMove when hovering ends and Arrive when the flight is over.
 */
#include "game/battle/pickups/BattleJewelObject.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/pickups/BattleJewelFactory.h"
#include "game/frame/sound/Snd.h"

namespace game {

void BattleJewelObject::Init(engine::Vec3 start, engine::Vec3 destination) {
  Begin(start, destination);
  // Drawn after the hovering point and the extra wait.
  tilt = static_cast<float>(world().random().Range(-45, 45));
  // ResetArc reads tilt through BaseTilt, so it must follow the draw.
  ResetArc();
}

engine::SceneObject* BattleJewelObject::RootMove() const {
  BattleJewelFactory* factory = BattleJewelFactory::Instance(world());
  return factory != nullptr ? factory->RootMove() : nullptr;
}

void BattleJewelObject::Arrive() {
  engine::World& w = world();
  Snd::Play(w, kSoundArrive, Snd::CH::JEWEL);
  state = State::End;
  if (BattleJewelFactory* factory = BattleJewelFactory::Instance(w)) factory->Recycle(this);
  if (BattlePlayerController* player = CurrentPlayer()) player->AddJewel(get_jewel);
  // Hidden, not destroyed: the recycle list still holds the piece for a later drop.
  object().SetActive(false);
}

void BattleJewelObject::Describe(engine::TypeBuilder<BattleJewelObject>& t) {
  t.Base<BattlePickupArcObject>().Field("get_jewel", &BattleJewelObject::get_jewel);
}

}  // namespace game
