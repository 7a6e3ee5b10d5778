#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/EnemyActionLoop.h"

namespace game {

// The warp machine: a walker that, beaten while it has revivals left,
// breaks instead of dying (a kill counted, invulnerable, gauge hidden),
// swaps tiles with a familiar, keeps walking broken and comes back to life
// with full HP after a while. Beaten with no revival left, it dies.
class CommonEnemyWarpMachine2 : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyWarpMachine2>& t);
  enum class WarpMachineState : int { Active = 0, Dead = 1, Prepare = 2 };
  static constexpr int kAttackWarp = 120502;  // the warp effect at both tiles
  static constexpr float kWarpEffectHigh = 50;
  static constexpr int kSoundSwap = 1181;
  static constexpr int kSoundReviveStart = 1200;
  static constexpr int kSoundRevived = 1079;
  static constexpr int kClipBroken = 0;
  static constexpr int kClipReviving = 1;

  // ---- Designer fields ----
  int revive_num = 0;             // revivals; 0 none, below 0 any number
  int revive_frame = 600;         // steps broken before the revival starts
  int revive_prepare_frame = 40;  // steps of the revival

  // ---- Overrides ----
  // A fake death while revivals remain and it is active; else the base death.
  void Dead() override;
  // The broken and reviving counts, then the walker step in every state.
  void update() override;
  void initializeCommonEnemy() override;

  WarpMachineState GetWarpMachineState() const { return loop_.state; }
  int ActionCnt() const { return loop_.cnt; }
  int DeadCnt() const { return dead_cnt_; }

 private:
  EnemyActionLoop<WarpMachineState> loop_;  // the machine's state and its count
  int dead_cnt_ = 0;                        // revivals used
};

}  // namespace game
