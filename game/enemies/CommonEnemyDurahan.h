#pragma once
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/EnemyActionLoop.h"

namespace game {

class EnemyActionSelector;
struct MstEnemyAction;

// The headless knight: a walker that never hunts along the grid. It draws
// one of eleven actions from its lottery, walks in from the left edge along
// a fixed row, stops at the centre column to slash, call down lightning or
// raise a barrier, walks on to the right edge and warps back to the left,
// invulnerable until the action's finish wait is over, then draws again.
//
// Counting: a waiting phase adds 1 to the count after its test, a phase that
// changes returns without adding; the finish clears the count and adds 1,
// so every action after the first starts at count 1.
class CommonEnemyDurahan : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyDurahan>& t);
  enum class ActionState : int {
    None = 0,
    ProtectAndRun = 1,
    RunTop = 2,
    RunBottom = 3,
    RunJumpTop = 4,
    RunJumpBottom = 5,
    Thunderx4 = 6,
    Slashx3 = 7,
    ThunderBullet = 8,
    Thunderx8 = 9,
    Slashx3_5Way = 10,
    ProtectOrBullet = 11,
  };
  enum class DurahanActionPhase : int {
    _00_None = 0,
    _01_FromLeft = 1,
    _02_PreCenterToCenter = 2,
    _03_SetUp = 3,
    _04_Action = 4,
    _05_After = 5,
    _06_CenterToPreCenter = 6,
    _07_ToRight = 7,
    _08_Finish = 8,
  };
  // Attack ids.
  static constexpr int kLandingShock = 105041;
  static constexpr int kBarrier = 105042;
  static constexpr int kLightning = 105043;
  static constexpr int kThunderBullet = 105044;
  static constexpr int kSlashWave = 105045;
  // Sounds.
  static constexpr int kSoundStopA = 1138;
  static constexpr int kSoundStopB = 1139;
  static constexpr int kSoundBarrier = 1140;
  static constexpr int kSoundThunderBullet = 1141;
  static constexpr int kSoundLightning = 1142;
  static constexpr int kSoundSlash = 1143;
  static constexpr int kSoundJump = 1144;
  // Extra clips.
  static constexpr int kClipSetUp = 0;
  static constexpr int kClipSlash = 1;
  static constexpr int kClipJump = 2;

  using Loop = EnemyActionLoop<ActionState, DurahanActionPhase>;

  // ---- Designer fields (tiles from the map centre, steps, units per step, degrees) ----
  engine::Ref<EnemyActionSelector> action_selector;
  int warp_l = -10, warp_r = 10;  // entry and exit columns
  int warp_t = 3, warp_b = -3;    // the rows the actions walk along
  int jump_l = -1, jump_r = 1;    // take-off and landing columns
  engine::Curve jump_curve;       // height of a jump over 0..1
  int setup_wait_protect_and_run = 60, after_wait_protect_and_run = 60, finish_wait_protect_and_run = 90;
  int finish_wait_run = 60;
  int jump_frame_run_jump = 40;
  float jump_height_run_jump = 120;
  int finish_wait_run_jump = 60;
  int setup_wait_slashx3 = 120, interval_frame_slashx3 = 40, bullet_length_slashx3 = 3;
  float bullet_speed_slashx3 = 8;
  int after_wait_slashx3 = 90, finish_wait_slashx3 = 120;
  float interval_degree_5way = 15;
  int setup_wait_thunder_bullet = 120, interval_frame_thunder_bullet = 8, frame_thunder_bullet = 360;
  float bullet_speed_thunder_bullet = 10;
  int way_thunder_bullet = 6, after_wait_thunder_bullet = 120, finish_wait_thunder_bullet = 150;
  int setup_wait_thunder = 120, interval_frame_thunder = 40;
  float bullet_speed_thunder = 8;  // not read: the strikes stand where they fall
  int after_wait_thunder = 30, finish_wait_thunder = 150;
  float thunder_pos_x_left = -240, thunder_pos_x_right = 240;

  // ---- Overrides ----
  // The action loop; the walker step runs only while movable.
  void update() override;
  void initializeCommonEnemy() override;
  // Always one tile to the right; no find lottery.
  void updateMoveStart() override;

  // Maps the drawn action number to an action; none or an unknown number
  // leaves None (drawn again next step).
  void AfterLot(const MstEnemyAction* action);

  ActionState GetActionState() const { return loop_.state; }
  DurahanActionPhase GetActionPhase() const { return loop_.phase; }
  int ActionCnt() const { return loop_.cnt; }
  bool IsMovable() const { return is_movable_; }

 private:
  struct Waits {
    int setup, after, finish;
  };
  void updateProtectAndRun();
  void updateRun(int row);
  void updateRunJump(int row, int landing_row);
  void updateThunder(int strikes);
  void updateSlashx3(bool five_way);
  void updateThunderBullet();
  void updateProtectOrBullet();

  // The phases every action but ProtectAndRun, RunTop and RunBottom shares;
  // false for a phase the action runs itself.
  bool SharedPhase(int row, const Waits& waits);
  void GoTo(DurahanActionPhase phase) { loop_.phase = phase; }
  void StopAtCentre();
  void WarpTest();
  void Finish(int finish_wait);
  void ThunderVolleys();
  // The target's tile, the last one read kept when the familiar has gone.
  void ReadTargetTile();
  // A random familiar as the target, its tile read; without one the action
  // goes to its finish and the result is false.
  bool PickTarget();
  // Onto a row, moving.
  void EnterRow(int row);
  // The end of an action's phase after `steps` steps: the after-wait starts
  // from count 0 (true).
  bool ActionOver(int steps);
  // One step of a leap toward (gx, gy) at t of the jump, with its height;
  // true on the step it lands (count cleared, height 0, at the goal).
  bool Leap(float gx, float gy, float t);
  void PlayClip(int index);
  void Sound(int id);

  Loop loop_;
  bool is_movable_ = false;
  float jump_start_x_ = 0;
  float jump_start_y_ = 0;
  int target_tile_x_ = 0;
  int target_tile_y_ = 0;
  bool warned_no_selector_ = false;
  bool warned_no_curve_ = false;
};

}  // namespace game
