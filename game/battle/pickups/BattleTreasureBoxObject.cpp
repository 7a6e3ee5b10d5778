/*
 * Carries one item through the arc flight and hands it to the current player on arrival. The
 * factory calls Init for each drop, and the inherited FixedUpdate later calls RootMove and Arrive.
 */
#include "game/battle/pickups/BattleTreasureBoxObject.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/pickups/BattleTreasureBoxFactory.h"

namespace game {

void BattleTreasureBoxObject::Init(engine::Vec3 start, engine::Vec3 destination, int item_id) {
  Begin(start, destination);
  ResetArc();
  // Set for every flight, since a recycled box still holds its previous item; rank is a template
  // field and stays.
  item_mst_id = item_id;
}

engine::SceneObject* BattleTreasureBoxObject::RootMove() const {
  BattleTreasureBoxFactory* factory = BattleTreasureBoxFactory::Instance(world());
  return factory != nullptr ? factory->RootMove() : nullptr;
}

void BattleTreasureBoxObject::Arrive() {
  engine::World& w = world();
  BattleObject::PlayBattleSE(w, kSoundArrive);
  // Ends the stepping, so the item is handed over once per flight.
  state = State::End;
  if (BattleTreasureBoxFactory* factory = BattleTreasureBoxFactory::Instance(w)) factory->Recycle(this);
  if (BattlePlayerController* player = CurrentPlayer()) player->AddTreasure(item_mst_id, rank);
  object().SetActive(false);
}

void BattleTreasureBoxObject::Describe(engine::TypeBuilder<BattleTreasureBoxObject>& t) {
  t.Base<BattlePickupArcObject>().Field("rank", &BattleTreasureBoxObject::rank);
}

}  // namespace game
