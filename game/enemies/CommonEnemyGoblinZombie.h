#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/EnemyActionLoop.h"

namespace game {

// The goblin zombie: a walker that does not die while a goblin shaman
// lives. Brought to HP 0 it collapses where it stands (invulnerable, its
// gauge hidden, HP 0, no kill counted) until a shaman raises it or no
// shaman is left, when it dies for good with its kill and its drops.
class CommonEnemyGoblinZombie : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyGoblinZombie>& t);
  enum class DeadState : int { None = 0, SemiDead = 1, PreReverse = 2, Reverse = 3 };
  static constexpr int kGoblinShaman = 1050;
  static constexpr int kClipCollapse = 0;
  static constexpr int kClipRise = 2;

  // ---- Designer fields (steps) ----
  int reverse_wait_min = 4;  // range of the random wait before a revival rises
  int reverse_wait_max = 20;
  int reverse_frame = 36;  // length of the rise

  // ---- Overrides ----
  // With no living shaman, the base death; otherwise the collapse.
  void Dead() override;
  // The walker step while standing; a collapsed one waits for a shaman or
  // dies once none lives; a raised one waits, then rises.
  void update() override;
  void initializeCommonEnemy() override;

  // ---- Own ----
  // A registered goblin shaman is CONTROLABLE or STUN.
  bool IsLivingGoblinShaman() const;
  // A collapsed zombie starts its revival after a random wait; any other does nothing.
  void ReverseGoblinZombie();

  DeadState GetDeadState() const { return loop_.state; }
  int ReverseCnt() const { return loop_.cnt; }
  int ReverseRandomFrame() const { return reverse_random_frame_; }

 private:
  EnemyActionLoop<DeadState> loop_;  // the semi-death's state and its count
  int reverse_random_frame_ = 4;
};

}  // namespace game
