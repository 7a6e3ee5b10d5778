#pragma once
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/EnemyActionLoop.h"

namespace game {

class EnemyActionSelector;
struct MstEnemyAction;

// The sun sphinx: a flyer on the walking base that never walks the grid. It
// glides in straight lines between tiles, lands to throw a sun ball or to
// breathe fans of them at the familiar, and can rise out of sight above the
// familiar (invulnerable) to crash down on it. Its lottery reads a custom
// value: 1 after a glide, 2 after Hide or Wait, 0 otherwise.
class CommonEnemySphinx : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemySphinx>& t);
  enum class ActionState : int {
    None = 0,
    GotoLeft = 1,
    GotoRight = 2,
    Hide = 3,
    SetSun = 4,
    BreathSun = 5,
    Appear = 6,
    Wait = 7,
  };
  // The phases of GotoLeft and GotoRight.
  enum class GotoPhase : int { Aim = 0, Glide = 1 };
  // Hide: the glide toward the familiar is set, the sphinx rises out of
  // sight, then glides above it.
  enum class HidePhase : int { Aim = 0, Rise = 1, Glide = 2 };
  // Appear: the crash down, the rise back to its flying height, the glide
  // back to the tile it hid from.
  enum class AppearPhase : int { Fall = 0, Rise = 1, GlideBack = 2 };
  // SetSun and BreathSun.
  enum class SunPhase : int {
    Land = 0,
    WaitAfterLanding = 1,
    Cast = 2,
    WaitAfterShot = 3,
    FlyUp = 4,
    WaitAfterFlying = 5,
  };
  using Loop = EnemyActionLoop<ActionState>;
  static constexpr int kBreathBall = 102031;
  static constexpr int kSunBall = 102032;
  static constexpr int kCrash = 102034;
  static constexpr int kSoundLandOrFly = 1150;
  static constexpr int kSoundRiseOrFall = 1153;
  static constexpr int kSoundImpact = 1051;
  static constexpr int kClipLanded = 0;
  static constexpr int kClipCast = 1;

  // ---- Designer fields (steps, world units, degrees) ----
  engine::Ref<EnemyActionSelector> action_selector;
  int tile_l = -4, tile_r = 4;  // columns of GotoLeft and GotoRight
  int duration_hide = 300;
  float hide_high = 800;
  engine::Curve curve_hide, curve_landing, curve_flying, curve_fall;  // heights over 0..1
  int duration_landing = 90, duration_flying = 90;
  int wait_after_landing = 120, wait_after_set_sun = 150, wait_after_flying = 240;
  float set_sun_degree_min = 0, set_sun_degree_max = 40;  // tilt of the sun ball from straight down
  float set_sun_first_speed = 4, set_sun_multiple_speed = 0.98f;
  int duration_breath_sun = 150, interval_breath = 40, breath_num = 5;
  float breath_bullet_wide = 120, breath_first_speed = 6;
  int duration_fall = 40, timing_damage = 35;
  int duration_wait = 90;

  void update() override;
  void initializeCommonEnemy() override;

  // The lottery's custom value from the previous action.
  int GetActionSelectState() const;
  void AfterLot(const MstEnemyAction* action);

  ActionState GetActionState() const { return loop_.state; }
  ActionState PrevState() const { return prev_state_; }
  // The running action's phase, as the number of its action's phase enumeration.
  int ActionPhase() const { return loop_.phase; }
  int ActionCnt() const { return loop_.cnt; }
  int OriginTileX() const { return origin_tile_x_; }
  int OriginTileY() const { return origin_tile_y_; }

 private:
  void updateGoto(int column);
  void updateHide();
  void updateSetSun();
  void updateBreathSun();
  void updateAppear();
  void updateWait();

  // Starts a glide toward a tile and moves on to the next phase.
  void StartGlide(int tile_x, int tile_y);
  // One step of the glide; arriving ends the action.
  void StepGlide();
  // Landing (phase 0 of SetSun and BreathSun); true once landed.
  bool Land(bool take_target);
  // Phase 1 of SetSun and BreathSun: waits wait_after_landing steps, then
  // phase 2 with the cast clip.
  void WaitThenCast();
  // The shared tail of SetSun and BreathSun: phases 3 to 5.
  void AfterShot();
  float Curve(const engine::Curve& curve, const char* name, int count, int steps);
  float DefHigh() const;
  void PlayClip(int index);
  void Breath();

  Loop loop_;
  ActionState prev_state_ = ActionState::None;
  float move_start_x_ = 0, move_start_y_ = 0;
  float move_goal_x_ = 0, move_goal_y_ = 0;
  int goal_tile_x_ = 0, goal_tile_y_ = 0;
  float moved_x_ = 0, moved_y_ = 0;
  float move_degree_ = 0;
  int origin_tile_x_ = 0, origin_tile_y_ = 0;
  int target_tile_x_ = 0, target_tile_y_ = 0;
  bool warned_no_selector_ = false;
  bool warned_no_curve_ = false;
  bool warned_still_ = false;
  bool warned_breath_ = false;
};

}  // namespace game
