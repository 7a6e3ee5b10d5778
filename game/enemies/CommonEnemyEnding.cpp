/*
 * Sends the base walker left tile by tile and reports its end to the map script held in map_.
 * OnCreated stores the index and initializeCommonEnemy looks up the script, so both must have run
 * before a report can be made. Each walker is identified by mst_id together with created_index_.
 */
#include "game/enemies/CommonEnemyEnding.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/map/BattleMapCustomController00002001.h"

namespace game {

using Ending = BattleMapCustomController00002001;

BattleMapCustomController00002001* CommonEnemyEnding::Map() const { return map_.Get(); }

void CommonEnemyEnding::OnCreated(const MstBattleEnemyTable& row, int create_count) {
  created_index_ = create_count;
  CommonEnemy::OnCreated(row, create_count);
}

void CommonEnemyEnding::initializeCommonEnemy() {
  // Find may yield nothing, so each use of map_ tests it first.
  map_ = engine::Ref<Ending>(BattleMapCustomController::Find<Ending>(world()));
  CommonEnemy::initializeCommonEnemy();
}

void CommonEnemyEnding::updateMoveStart() {
  if (tileX <= limit_left) {
    Vanish();
    if (Ending* map = map_.Get()) map->VanishEnemy(mst_id, created_index_);
  }
  dir_ = Direction::LEFT;
  nextTileX = tileX - 1;
  nextTileY = tileY;
  updateAnime();
  state_ = State::MOVE;
  move_distance_ = 0;
}

void CommonEnemyEnding::OnDead() {
  if (Ending* map = map_.Get()) map->DefeatEnemy(mst_id, created_index_);
  CommonEnemy::OnDead();
}

void CommonEnemyEnding::updateDead() {
  if (IsEnemyOutOfCanvas()) {
    const Ending* map = map_.Get();
    // Here state is the object's life state, not the walker's state_. Returning without the base
    // call holds the corpse back until the script reaches End.
    if (map != nullptr && map->GetPhase() == Ending::EndingPhase::End) state = EnemyObjectState::END;
    return;
  }
  CommonEnemy::updateDead();
}

void CommonEnemyEnding::Describe(engine::TypeBuilder<CommonEnemyEnding>& t) {
  using T = CommonEnemyEnding;
  t.Base<CommonEnemy>().Field("limit_left", &T::limit_left);
}

}  // namespace game
