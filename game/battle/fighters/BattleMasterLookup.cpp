#include "game/battle/fighters/BattleMasterLookup.h"

#include "engine/core/World.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"

namespace game {

const MstAttack* BattleMasterLookup::Attack(engine::World& world, int mst_id) {
  return world.State<MasterTables>().Get<MstAttack>(mst_id);
}

const std::vector<MstAttack>& BattleMasterLookup::Attacks(engine::World& world) {
  return world.State<MasterTables>().Instance<MstAttack>().DataList();
}

const MstBuffDebuff* BattleMasterLookup::BuffDebuff(engine::World& world, int mst_id) {
  return world.State<MasterTables>().Get<MstBuffDebuff>(mst_id);
}

const std::vector<MstBuffDebuff>& BattleMasterLookup::BuffDebuffs(engine::World& world) {
  return world.State<MasterTables>().Instance<MstBuffDebuff>().DataList();
}

const MstEnemy* BattleMasterLookup::Enemy(engine::World& world, int mst_id) {
  return world.State<MasterTables>().Get<MstEnemy>(mst_id);
}

}  // namespace game
