#include "game/enemies/EnemyActionLoop.h"

#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyActionSelector.h"

namespace game::enemy_kind {

const MstEnemyAction* DrawAction(EnemyActionSelector& selector) { return selector.Lot(); }

int ActionNo(const MstEnemyAction& action) { return action.actionNo; }

}  // namespace game::enemy_kind
