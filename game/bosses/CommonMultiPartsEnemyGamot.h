#pragma once
#include <vector>

#include "engine/core/Curve.h"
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
class EnemyMultiPartsAnimeController;
struct MstEnemyAction;

// The three-row boss: a heavy rig that falls in from the sky, stands in one
// of three rows above its home tile (back, centre, front) and steps between
// them with shock waves; it fans wing bullets, breathes fire and a beam from
// its opening head, jumps, flies back to the back row and starts eruptions
// that rain falling stones. From its first eruption on its lottery reads 10
// plus the row (0 back, 1 centre, 2 front) instead of the row alone.
class CommonMultiPartsEnemyGamot : public CommonMultiPartsEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonMultiPartsEnemyGamot>& t);
  enum class ActionState : int {
    None = 0,
    MoveFront = 1,
    MoveBack = 2,
    Wait = 3,
    WingLeftToRight = 4,
    Fire = 5,
    Jump = 6,
    WingBack = 7,
    Eruption = 8,
    Beam = 9,
    MiniEruption = 10,
  };
  enum class GamotPosition : int { Back = 0, Center = 1, Front = 2 };
  using Loop = EnemyActionLoop<ActionState>;

  static constexpr int kShockWave = 120400;
  static constexpr int kLandingWave = 120401;
  static constexpr int kWingBullet = 120402;
  static constexpr int kFireCharge = 120403;
  static constexpr int kFireBall = 120404;
  static constexpr int kBeamCharge = 120405;
  static constexpr int kBeam = 120406;
  static constexpr int kStone = 120407;
  static constexpr int kStoneFragment = 120408;
  static constexpr int kStoneDust = 120409;
  static constexpr int kEruptionEffect = 120410;
  static constexpr int kMiniEruptionEffect = 120411;
  static constexpr int kSoundLanding = 1178;
  static constexpr int kSoundStep = 1170;
  static constexpr int kSoundWing = 1171;
  static constexpr int kSoundWingWhoosh = 1179;
  static constexpr int kSoundWingBack = 1180;
  static constexpr int kSoundLavaRise = 1172;
  static constexpr int kSoundEruption = 1173;
  static constexpr int kSoundRumble = 1148;
  static constexpr int kSoundHeadOpen = 1174;
  static constexpr int kSoundBeam = 1175;
  static constexpr int kSoundFireCharge = 1176;
  static constexpr int kSoundFire = 1177;
  static constexpr int kSoundFlyOff = 1153;
  static constexpr int kLotPhaseAfterEruption = 10;

  // ---- Designer fields (steps, world units, degrees) ----
  engine::Ref<EnemyActionSelector> action_selector;
  engine::Ref<EnemyMultiPartsAnimeController> anime_body, anime_head_open;
  engine::Ref<EnemyAnimeController> anime_controller_wing_l, anime_controller_wing_r;  // clip 0 rest, 1 beat
  engine::Ref<EnemyAnimeController> anime_controller_lava;
  std::vector<engine::Ref<EnemyAnimeController>> anime_controller_lava_bubbles;
  engine::Ref<engine::SceneObject> lava_root, head_root_close, head_root_open;
  // y offsets of the rows from the home tile's y (tileY × 50)
  float position_y_back = 150, position_y_center = 0, position_y_front = -150;
  float one_step_distance = 150;
  int dead_shake_duration = 240;
  float dead_shake_x = 2;
  int dead_wait = 180;
  int duration_initialize_fall = 60, duration_initialize_wait = 90;
  engine::Curve initialize_fall_curve;  // height factor of the fall-in: 1 at the start, 0 at the landing
  float initialize_high = 1500;         // fall-in start height; the death flight's height
  int walk_duration = 240;
  engine::Curve walk_move_curve;
  std::vector<int> move_shock_wave_frames_l, move_shock_wave_frames_r;
  engine::Ref<engine::SceneObject> shock_wave_pos_l, shock_wave_pos_r;
  int wait_duration = 100;
  int wing_duration = 48, wing_left_to_right_interval = 30, wing_left_to_right_bullet_length = 6;
  float wing_left_to_right_bullet_degree_range = 120, wing_bullet_add_rotate = 4, wing_bullet_speed = 8;
  engine::Ref<engine::SceneObject> wing_bullet_pos_l, wing_bullet_pos_r;
  int wing_bullet_frame = 24;
  int fire_before_wait = 180, fire_duration = 90, fire_interval = 9;
  float fire_speed = 10;
  int fire_after_wait = 90, fire_after_close_wait = 60;
  engine::Ref<engine::SceneObject> fire_pos;
  engine::Curve fly_up_curve, fall_curve;
  int fly_up_duration = 180, fall_duration = 30;
  float fly_up_max_high = 150;
  std::vector<int> fly_up_anime_frames;
  engine::Ref<engine::SceneObject> fall_shock_wave_pos;
  int fall_shock_wait = 120;
  engine::Curve curve_wing_back;
  int wing_back_duration = 360, wing_back_interval = 45, wing_back_after_wait = 60;
  float eruption_max_shake = 8;
  int eruption_before_shake_duration = 150, eruption_shake_oneset_frame = 50;
  engine::Ref<engine::SceneObject> eruption_eff_pos;
  int eruption_duration = 360, eruption_after_duration = 210, eruption_stones_num = 12;
  float min_height_stone = 800, max_height_stone = 1400;
  float fall_stones_area_radius = 400;  // stones fall within ± this of the field's centre on each axis
  int fall_stones_wait = 120, fall_stones_broken_num = 4;
  int beam_before_wait = 180, beam_duration = 210, beam_after_wait = 180, beam_after_close_wait = 120;
  int mini_eruption_duration = 120, miniruption_stones_num = 4;

  // ---- Hooks ----
  void initializeCommonMultiPartsEnemy() override;
  void update() override;
  void updateDead() override;
  void OnDead() override;
  void OnStun() override;

  // The lottery's custom value: the lottery phase plus the row it sees.
  int GetLotPhase() const { return lot_phase_ + lot_pos_; }
  void AfterLot(const MstEnemyAction* action);
  void ResetPhase();
  // Closes the open portals; this boss has no children.
  void DestroyChild();
  void PlayAnimeDefault();

  // The y of a row: tileY × 50 + its offset.
  float RowY(GamotPosition row) const;
  // The tremble of the eruption's wind-up on count c (x offset from the home tile).
  float EruptionTremble(int c) const;
  // The start height of stone i of a rain of n.
  float StoneHigh(int i, int n) const;

  ActionState GetActionState() const { return loop_.state; }
  int ActionPhase() const { return loop_.phase; }
  int ActionCnt() const { return loop_.cnt; }
  GamotPosition CurrentRow() const { return position_; }
  int DeadPhase() const { return dead_phase_; }
  int DeadCnt() const { return dead_cnt_; }

 private:
  void updateAppear();
  void updateMove(bool front);
  void updateWait();
  void updateWingLeftToRight();
  void updateFire();
  void updateJump();
  void updateWingBack();
  void updateEruption();
  void updateBeam();
  void updateMiniEruption();

  void WingAttack(const engine::Ref<engine::SceneObject>& muzzle);
  void BothFans();
  void WingsClip(int clip);
  void StoneRain(int n);
  void ShockWaves();
  void Landing();
  void ShowHead(bool open);
  // Phase 0 of a fire or a beam: at count 0 the open head shows with its
  // charge; at before_wait the rig opens and the next phase starts (true on
  // that step).
  bool OpenHead(int charge_sound, int charge_id, int before_wait, int open_sound);
  // Phases 2 and on: after_wait steps open, then the head closes and
  // close_wait steps later the action ends.
  void CloseHead(int after_wait, int close_wait);
  void SetHigh(float h);
  float RowOffset(GamotPosition row) const;
  float Curve(const engine::Curve& curve, const char* name, int count, int steps);

  Loop loop_;
  GamotPosition position_ = GamotPosition::Back;
  GamotPosition next_position_ = GamotPosition::Back;
  int lot_phase_ = 0;
  int lot_pos_ = 0;
  int appear_phase_ = 0;
  int appear_cnt_ = 0;
  int dead_phase_ = 0;
  int dead_cnt_ = 0;
  bool warned_no_selector_ = false;
  bool warned_no_curve_ = false;
};

}  // namespace game
