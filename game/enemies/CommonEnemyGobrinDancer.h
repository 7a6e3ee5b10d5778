#pragma once
#include "engine/core/Curve.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/EnemyActionLoop.h"

namespace game {

// The goblin dancer: a walker that, after some tiles, stops for a dance of
// three hops with pauses between them and ends it with a buff attack at its
// feet. Hits do not stop the dance.
class CommonEnemyGobrinDancer : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyGobrinDancer>& t);
  enum class DanceState : int {
    None = 0,
    Dance1 = 1,
    Wait1 = 2,
    Dance2 = 3,
    Wait2 = 4,
    Dance3 = 5,
    WaitFinal = 6
  };
  static constexpr int kAttackBuff = 101081;
  static constexpr int kSoundHop = 1126;  // first and second hop
  static constexpr int kSoundLastHop = 1127;
  static constexpr int kMessageFirst = 1101080;  // popup lines at the start of a dance, three in a row
  static constexpr int kClipHopA = 0;
  static constexpr int kClipHopB = 1;
  static constexpr int kClipPause = 2;

  // ---- Designer fields (tiles, steps, units) ----
  int move_to_dance = 3;      // tiles before the first dance
  int move_to_dance2 = 15;    // before each later one
  int wait_dance1 = 24;       // length of a hop
  int wait_dance2 = 16;       // pause between two hops
  int wait_buff = 30;         // pause before the buff
  float max_height = 20;      // height of a hop
  engine::Curve dance_curve;  // height of a hop over 0..1, times max_height

  // ---- Overrides of the walker ----
  void initializeCommonEnemy() override;
  void OnFinishMove() override;
  void updateMove() override;

  // ---- Own steps ----
  void StartDance();
  // The end of a hop: the pause after it.
  void DanceWait();
  // The end of a pause: the next hop.
  void DoDance();
  // The buff, and walking again.
  void EndDance();

  DanceState GetDanceState() const { return loop_.state; }
  int DanceCnt() const { return loop_.cnt; }
  int MoveCount() const { return move_count_; }
  bool IsDanceComplete() const { return is_dance_complete_; }

 private:
  void Hop();
  void Pause(int length);

  EnemyActionLoop<DanceState> loop_;  // the dance's state and its count
  int move_count_ = 0;
  bool is_dance_complete_ = false;
  bool warned_no_curve_ = false;
};

}  // namespace game
