#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"

namespace game {

class BattleMapCustomController00002001;

// The credit walker of the ending battle: marches left one tile at a time
// without hunting and tells the credits script of the map whether it was
// defeated or walked off at limit_left, with its index within its wave row.
// A defeated one's corpse stays registered, out of view, until the credits
// have ended, so the battle is not won before then. On a map without the
// script it marches and leaves unreported and its corpse stays for good.
class CommonEnemyEnding : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyEnding>& t);

  // ---- Designer fields ----
  int limit_left = -6;  // the column at which a walker leaves

  // ---- Overrides ----
  // Keeps the walker's index within its row.
  void OnCreated(const MstBattleEnemyTable& row, int create_count) override;
  // The defeat is reported, then the walker's death.
  void OnDead() override;
  // The walker's fall; off the field the corpse waits for the credits' end.
  void updateDead() override;
  // Finds the credits script, then the walker's entrance.
  void initializeCommonEnemy() override;
  // The march: one tile left, or leaving at limit_left.
  void updateMoveStart() override;

  int CreatedIndex() const { return created_index_; }
  BattleMapCustomController00002001* Map() const;

 private:
  int created_index_ = 0;
  engine::Ref<BattleMapCustomController00002001> map_;
};

}  // namespace game
