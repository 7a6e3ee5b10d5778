/*
 * Lets a walker live for a counted number of steps and then replaces it with a warp bullet at its
 * tile; a death before that goes to the callback instead.
 */
#include "game/bosses/CommonEnemyWarpMachine.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

void CommonEnemyWarpMachine::initializeCommonEnemy() {
  CommonEnemy::initializeCommonEnemy();
  _ActionCnt = 0;
}

void CommonEnemyWarpMachine::update() {
  // With a lifetime of 3 the walker steps at counts 0, 1 and 2, and the fourth call removes it.
  if (_ActionCnt >= _LifeTime) {
    enemy_kind::QueueBullet(world(), kAttackWarp, static_cast<float>(tileX) * kStepLength,
                            static_cast<float>(tileY) * kStepLength + kBodyOffset, 0, nullptr, nullptr);
    Vanish();
    return;
  }
  CommonEnemy::update();
  ++_ActionCnt;
}

void CommonEnemyWarpMachine::OnDead() {
  CommonEnemy::OnDead();
  if (_Callback) {
    // A copy: the callback may replace or clear the machine's own.
    const WarpMachineDeadCall call = _Callback;
    call(tileX, tileY);
  }
}

void CommonEnemyWarpMachine::Describe(engine::TypeBuilder<CommonEnemyWarpMachine>& t) {
  t.Base<CommonEnemy>();
}

}  // namespace game
