#pragma once
#include <functional>

#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"

namespace game {

// The moon-clock boss's warp machine: an ordinary walker for a lifetime
// counted from its first step (its scale-in included). Past it, the machine
// leaves with the warp effect (no kill, no drops, no callback); beaten, or
// killed by its parent, it dies as a walker and reports its tile through
// the callback its parent set.
class CommonEnemyWarpMachine : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyWarpMachine>& t);
  using WarpMachineDeadCall = std::function<void(int tile_x, int tile_y)>;
  static constexpr int kAttackWarp = 120502;

  void SetLifeTime(int lifetime) { _LifeTime = lifetime; }
  void SetOnDeadCallback(WarpMachineDeadCall callback) { _Callback = std::move(callback); }

  // ---- Overrides ----
  // The walker's death, then the callback with the machine's tile.
  void OnDead() override;
  // Past its lifetime the warp effect and a vanish; else the walker's step.
  void update() override;
  void initializeCommonEnemy() override;

  int LifeTime() const { return _LifeTime; }
  int ActionCnt() const { return _ActionCnt; }

 private:
  WarpMachineDeadCall _Callback;
  int _LifeTime = 0;
  int _ActionCnt = 0;
};

}  // namespace game
