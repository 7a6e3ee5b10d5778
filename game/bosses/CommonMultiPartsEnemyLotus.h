#pragma once
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/bosses/BossKit.h"
#include "game/enemies/CommonMultiPartsEnemy.h"
#include "game/enemies/EnemyActionLoop.h"

namespace engine {
class SceneObject;
}

namespace game {

class EnemyActionSelector;
class EnemyAnimeController;
struct MstEnemyAction;

// The coffin boss: it falls in, opens its coffin and attacks from the
// ground (mummy portals with paralysis gas, aimed hearts, thunder on fixed
// tiles, bursts of mini suns, two large suns); it can close the coffin and
// rise, float with more defence and a recovery bullet at intervals, fly
// between three columns, sweep a figure-eight over the centre with aimed
// shots, spray fire rings, stamp four times on a familiar's tile and land
// again to open. The lottery reads 1 while closed and 0 while open; a stun
// while closed makes the next action a landing in the centre without a draw.
class CommonMultiPartsEnemyLotus : public CommonMultiPartsEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonMultiPartsEnemyLotus>& t);
  enum class ActionState : int {
    None = 0,
    GotoLandingCenter = 1,
    GotoLandingLeft = 2,
    GotoLandingRight = 3,
    GotoCenter = 4,
    GotoLeft = 5,
    GotoRight = 6,
    InfiniteCurveFire = 7,
    HardFire = 8,
    Stamping = 9,
    CreateMummy = 10,
    HeartLR = 11,
    HeartLR2 = 12,
    HardHeartLR = 13,
    Thunder = 14,
    MiniSunBullet = 15,
    SunBulletLR = 16,
    Back = 17,
  };
  using Loop = EnemyActionLoop<ActionState>;

  static constexpr int AnimeIndex_Idle = 0;
  static constexpr int AnimeIndex_Prepare = 1;
  static constexpr int AnimeIndex_AttackL = 2;
  static constexpr int AnimeIndex_AttackR = 3;
  static constexpr int AnimeIndex_JumpL = 4;
  static constexpr int AnimeIndex_JumpR = 5;

  static constexpr int kFire = 120200;
  static constexpr int kStampShock = 120201;
  static constexpr int kThunder = 120202;
  static constexpr int kParalyzeGas = 120203;
  static constexpr int kHeart = 120204;
  static constexpr int kMiniSun = 120206;
  static constexpr int kSun = 120207;
  static constexpr int kRecovery = 120209;
  static constexpr int kMummy = 5020;
  static constexpr int kSoundFire = 1008;
  static constexpr int kStampShake = 25;
  static constexpr int kStampShakeSteps = 30;
  static constexpr int kSoundThunder = 1142;
  static constexpr int kSoundFlyOff = 1153;
  static constexpr int kSoundLanding = 1154;
  static constexpr int kSoundHand = 1155;
  static constexpr int kSoundJump = 1156;
  static constexpr int kSoundHeart = 1157;
  static constexpr int kSoundMummy = 1158;
  static constexpr int kSoundCoffin = 1159;
  // Back gives up on a clip that never ends after this many steps.
  static constexpr int kBackGuard = 120;

  // ---- Designer fields (steps, world units, degrees) ----
  engine::Ref<EnemyActionSelector> action_selector;
  engine::Ref<EnemyAnimeController> anime_controller_lotus;  // the figure: the six poses by index
  float initialize_high = 1500;
  int duration_initialize_fall = 60;
  engine::Curve initialize_fall_curve;  // 1 at the start of the fall, 0 at the landing
  int duration_initialize_wait = 90;
  int in_defense = 30;
  float max_high = 80;
  int close_time = 30;
  int landing_duration = 90;
  engine::Curve landing_curve;  // 1 down to 0
  int fly_duration = 90;
  engine::Curve fly_curve;  // 0 up to 1
  float fuwa_high = 5;
  int fuwa_frame = 40;
  engine::Curve fuwa_curve;  // repeats beyond 1
  int recovery_interval = 150;
  int tile_x_left = -3, tile_x_right = 3;
  engine::Vec2 lotus_hosei_pos;
  engine::Ref<engine::SceneObject> heart_lr_pos_l, heart_lr_pos_r, attack_pos_jump_l, attack_pos_jump_r,
      close_bullet_position;
  int dead_shake_duration = 240;
  float dead_shake_x = 2;
  int dead_fly_duration = 120;

  int duration_hard_fire = 300, hard_fire_interval = 6, hard_fire_length = 4;
  float hard_fire_speed = 1.5f;
  int create_mummy_prepare = 100, create_mummy_pause_wait = 30;
  std::vector<engine::Vec2> create_mummy_positions;  // tiles (x, y)
  int create_mummy_length = 4, create_mummy_interval = 90, create_paralyze_gas_interval = 90,
      create_mummy_after_wait = 150, create_mummy_max = 4;
  int heart_lr_prepare = 60, heart_lr_pause_wait = 16, heart_lr_duration = 40, heart_lr_interval = 10,
      heart_lr_after_wait = 120, heart_lr_x4_prepare = 20;
  int hard_heart_lr_prepare = 120, hard_heart_lr_duration = 150, hard_heart_lr_interval = 4,
      hard_heart_lr_length = 7, hard_heart_lr_after_wait = 120;
  float heart_first_speed = 0.25f, heart_multiple_speed = 1.05f;
  int thunder_prepare = 60;
  std::vector<engine::Vec2> thunder_points;  // tiles (x, y)
  int thunder_interval = 45, thunder_after_wait = 120;
  int mini_sun_bullet_duration = 600, mini_sun_bullet_interval = 24, mini_sun_bullet_timing = 16,
      mini_sun_bullet_length = 12;
  float mini_sun_bullet_first_speed = 0.5f, mini_sun_bullet_multiple_speed = 1.01f;
  int mini_sun_bullet_lr_after = 210;
  int duration_infinite_move = 480;
  engine::Curve curve_infinite_move;  // read on 0..2: x follows t, y follows 2t
  float max_x_infinite_move = 250, max_y_infinite_move = 180;
  int infinite_move_shoot_interval = 45;
  float infinite_curve_fire_speed = 2.5f;
  int duration_fall = 10, duration_up = 20;  // a stamp's fall and rise
  int sun_bullet_lr_prepare = 180, sun_bullet_lr_pause_wait = 24, sun_bullet_lr_after = 120;
  float sun_bullet_lr_speed = 4, sun_bullet_lr_multiple_speed = 0.97f;

  // ---- Hooks ----
  int GetPhDefense() const override;
  int GetMgDefense() const override;
  void OnDead() override;
  void update() override;
  void updateDead() override;
  void OnStun() override;
  void initializeCommonMultiPartsEnemy() override;

  // The lottery's custom value: 1 while closed, 0 while open.
  int GetInOut() const { return is_out_ ? 0 : 1; }
  // A muzzle's point: the damage point, the node's local position and the offset.
  engine::Vec3 GetLotusPosition(const engine::Ref<engine::SceneObject>& muzzle) const;
  void AfterLot(const MstEnemyAction* action);
  void ResetPhase() { loop_.ResetPhase(); }
  // Closes the open portals and kills the mummies.
  void DestroyChild();

  ActionState GetActionState() const { return loop_.state; }
  int ActionPhase() const { return loop_.phase; }
  int ActionCnt() const { return loop_.cnt; }
  bool IsOut() const { return is_out_; }
  bool FuwaFlag() const { return fuwa_flag_; }
  bool ForceOut() const { return force_out_; }
  int FlyCnt() const { return fly_cnt_; }
  int MummyCreateCount() const { return mummy_create_count_; }
  int DeadPhase() const { return dead_phase_; }
  int AppearPhase() const { return appear_phase_; }
  int OriginTileX() const { return origin_tile_x_; }
  int OriginTileY() const { return origin_tile_y_; }

 private:
  void updateAppear();
  void updateGotoLanding(int column);
  void updateGoto(int column);
  void updateBack();
  void updateInfiniteCurveFire();
  void updateHardFire();
  void updateStamping();
  void updateCreateMummy();
  // The heart volleys, left and right in turn; length 0 aims one heart, more
  // sends that many in random directions.
  void updateHeartLR(int volleys, int prepare, int duration, int interval, int length, int after_wait);
  void updateThunder();
  void updateMiniSunBullet();
  void updateSunBulletLR();
  void updateFloating();

  // The move to a tile: set up, then one step at a time; true on arrival.
  void SetUpMove(int tile_x, int tile_y);
  bool Move();
  void Pose(int index);
  void Rig(const char* clip);
  bool RigFinished() const;
  void SetHigh(float h);
  float Curve(const engine::Curve& curve, const char* name, int count, int steps);
  void Heart(const engine::Ref<engine::SceneObject>& muzzle, int length);

  Loop loop_;
  bool is_out_ = true;
  bool fuwa_flag_ = false;
  bool force_out_ = false;
  int fly_cnt_ = 0;
  int mummy_create_count_ = 0;
  engine::Ref<engine::SceneObject> next_bullet_pos_;
  float move_start_x_ = 0, move_start_y_ = 0, move_goal_x_ = 0, move_goal_y_ = 0;
  int goal_tile_x_ = 0, goal_tile_y_ = 0;
  float moved_x_ = 0, moved_y_ = 0, move_degree_ = 0;
  int origin_tile_x_ = 0, origin_tile_y_ = 0;
  int appear_phase_ = 0;
  int appear_cnt_ = 0;
  int dead_phase_ = 0;
  int dead_cnt_ = 0;
  bool warned_no_selector_ = false;
  bool warned_no_curve_ = false;
  bool warned_still_ = false;
  bool warned_interval_ = false;
};

}  // namespace game
