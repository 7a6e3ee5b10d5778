/*
 * Turns a dropped item into a box by looking up its rarity, which decides the sound, the counter
 * and the template. The checks run in that order, and a box is obtained only when the item and the
 * counter are both found. Init then gives it the item and Enlist shows it.
 */
#include "game/battle/pickups/BattleTreasureBoxFactory.h"

#include "game/battle/fighters/BattleObject.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"

namespace game {

int BattleTreasureBoxFactory::RankOf(int rarity) { return rarity == 3 || rarity == 2 ? rarity : 1; }

BattleTreasureBoxObject* BattleTreasureBoxFactory::Create(engine::Vec3 start, int item_id) {
  engine::World& w = world();
  const MstItem* item = w.State<MasterTables>().Get<MstItem>(item_id);
  if (item == nullptr) {
    w.log().Error(Name() + ": no MstItem row " + std::to_string(item_id) + "; no box is dropped");
    return nullptr;
  }
  const int rank = RankOf(item->rarity);
  BattleObject::PlayBattleSE(w, rank == 3 ? kSoundRank3 : rank == 2 ? kSoundRank2 : kSoundRank1);
  const std::size_t index = static_cast<std::size_t>(rank - 1);
  // Ranks start at 1 and targets at 0; a list shorter than the rank counts as no counter.
  const engine::SceneObject* counter = index < targets.size() ? targets[index].Get() : nullptr;
  // Checked before Obtain, which would already have taken a waiting box out of its recycle list.
  if (counter == nullptr) {
    w.log().Error(Name() + ": no 'targets' entry for rank " + std::to_string(rank) + "; the box of item " +
                  std::to_string(item_id) + " is not created");
    return nullptr;
  }
  BattleTreasureBoxObject* box = Obtain(rank, "BattleTreasureBoxObject");
  if (box == nullptr) return nullptr;
  box->Init(start, counter->LocalPosition(), item_id);
  Enlist(box);
  return box;
}

void BattleTreasureBoxFactory::Describe(engine::TypeBuilder<BattleTreasureBoxFactory>& t) {
  t.Base<BattlePickupFactory>().Field("targets", &BattleTreasureBoxFactory::targets);
}

}  // namespace game
