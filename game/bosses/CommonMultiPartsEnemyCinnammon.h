#pragma once
#include <string_view>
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
struct MstEnemyAction;

// The rising boss: a giant that climbs out of the ground below the field,
// drawn on the distant layer under the map while it rises and while it
// sinks back at its death, and fights from one of three columns (-1 left,
// 0 centre, 1 right) with its fists, falling rocks and a charged beam. Its
// actions follow its rig's clips ("Action" plus the action number): a new
// one is drawn only on a loop frame of "Idle", and most attacks end when
// their clip has played out. Its lottery reads the column (custom value)
// and, as a second value, 10 plus the column once its double beam has
// ended.
class CommonMultiPartsEnemyCinnammon : public CommonMultiPartsEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonMultiPartsEnemyCinnammon>& t);
  enum class ActionState : int {
    None = 0,
    CenterToLeft = 1,
    CenterToRight = 2,
    LeftToCenter = 3,
    RightToCenter = 4,
    OnePunch_R = 5,
    OnePunch_L = 6,
    OnePunch_LR = 7,
    DoublePunch = 8,
    FallRock = 9,
    Punch_R_3 = 10,
    Punch_L_3 = 11,
    Beam = 12,
    JumpFallRock = 13,
    Punch_LR_2 = 14,
    Beam_2 = 15,
    FR_CenterToLeft = 16,
    FR_CenterToRight = 17,
    FR_LeftToCenter = 18,
    FR_RightToCenter = 19,
  };
  using Loop = EnemyActionLoop<ActionState>;
  static constexpr int kNowStateAfterBeam2 = 10;
  static constexpr int kSoundRumble = 1148;
  static constexpr int kSoundStep = 1146;
  static constexpr int kSoundLargeRock = 1147;
  static constexpr int kSoundPunchSwing = 1052;
  static constexpr int kSoundPunchHit = 1051;
  static constexpr int kSoundClosePunch = 1050;
  static constexpr int kSoundJump = 1054;
  static constexpr int kSoundBeam = 1055;
  static constexpr int kSoundBeamCharge = 1056;
  static constexpr int kSoundExplosion = 1118;

  // ---- Designer fields (steps, world units) ----
  engine::Ref<EnemyActionSelector> action_selector;
  // Rise and death
  float start_y = -800;  // start height below the home tile
  int start_duration = 240;
  engine::Curve start_curve;
  float start_max_shake_x = 2;  // the shake draws x in [-this, this + 1]
  int dead_shake_duration = 240;
  // Columns
  float move_dest_l = -200, move_dest_r = 200;
  int move_frame = 135;
  engine::Curve curve_move_jump;
  float move_jump_height = 120;
  std::vector<int> move_shake_time_frames;  // an entry 0 never fires
  float move_shake_size = 4;
  int move_shake_duration = 4;
  int fall_stones_num_walk = 4;
  // Punches
  int one_punch_frame = 0, close_punch_frame = 0, double_punch_frame = 0;
  std::vector<int> punch3_frames, punch_lr_frames_l, punch_lr_frames_r;
  int one_punch_bullet_id = 120100, close_punch_bullet_id = 120101, double_punch_bullet_id = 120102;
  float one_punch_shake_size = 25;
  int one_punch_shake_duration = 30;
  float close_punch_shake_size = 25;
  int close_punch_shake_duration = 40;
  // Large rock
  int fall_large_rock_create_frame = 30, fall_large_rock_bullet_id = 120103;
  float fall_large_rock_high = 150;
  int fall_large_rock_release_wait = 180;
  int broken_rock_bullet_id1 = 120105, broken_rock_bullet1_num = 10;
  int broken_rock_bullet_id2 = 120106, broken_rock_bullet2_num = 20;
  float broken_rock_radius = 180;
  float large_rock_shake_size = 25;
  int large_rock_shake_duration = 90;
  // Rock rain
  int jump_duration = 300;
  engine::Curve jump_curve;
  float jump_max_high = 100;
  int jump_shake_frame = 360, after_jump_wait = 600;
  std::vector<int> frames_jump_se, frames_ground_se;
  int fall_stones_num = 22;
  float fall_stones_area_radius = 200, fall_stones_high_min = 800, fall_stones_high_max = 1200;
  int fall_stones_bullet_id = 120104, fall_stones_wait = 60, fall_stones_broken_num = 3;
  // Beams
  int frame_beam_charge1 = 300, frame_beam_charge2 = 150, frame_beam_charge3 = 80;
  int frame_beam_charge1_effect = 45, frame_beam_charge2_effect = 30, frame_beam_charge3_effect = 15;
  int frame_beam_explosion_wait = 120, frame_beam_finish_wait = 120;
  float shake_charge = 7;
  int beam_bullet_id_charge = 120107, beam_bullet_id_laser = 120108, beam_bullet_id_explosion = 120109;
  int beam_bullet_id_laser2 = 120110, beam_bullet_id_explosion2 = 120111;
  // Points
  engine::Ref<engine::SceneObject> root_punch_l, root_punch_r, root_punch_c, root_beam_effect,
      root_beam_explosion, body_root, chest_root;

  // ---- Hooks ----
  void OnCreated(const MstBattleEnemyTable& row, int create_count) override;
  void OnDead() override;
  void update() override;
  void updateDead() override;
  void OnStun() override;
  void initializeCommonMultiPartsEnemy() override;

  int GetNowPosition() const { return now_position_; }
  int GetNowPositionAndState() const { return now_state_ + now_position_; }
  void AfterLot(const MstEnemyAction* action);

  // The counts of the beams: the first laser, and the first count from
  // which Beam and Beam_2 end once their clip has finished.
  int BeamLaserCount() const;
  int BeamEndCount() const;
  int Beam2EndCount() const;

  ActionState GetActionState() const { return loop_.state; }
  int ActionCnt() const { return loop_.cnt; }
  int StartEndCnt() const { return start_end_cnt_; }
  int DeadPhase() const { return dead_phase_; }
  int NowState() const { return now_state_; }

 private:
  void updateRise();
  void updateActionMove(float goal, int next_column, bool rain);
  void updatePunch(std::string_view clip);
  void updateFallRock();
  void updateJumpFallRock();
  void updateBeam(bool second);
  void ChargeEff();
  void Hit(int bullet_id, const engine::Ref<engine::SceneObject>& point, float shake_size, int shake_duration,
           int sound);
  // One falling rock around the centre point, starting at that height.
  void FallingRock(float high);
  boss_kit::StoneBreak RockBreak() const;
  void EndWithDefaultPose();
  // Every rig sprite to the distant layer, its own layer kept in order; back.
  void ToDistantLayer();
  void RestoreLayers();
  engine::Vec3 At(const engine::Ref<engine::SceneObject>& point) const;
  float ShakeX();
  float Curve(const engine::Curve& curve, const char* name, int count, int steps);
  bool ClipFinished() const;

  Loop loop_;
  float start_x_ = 0;
  int now_position_ = 0;
  int now_state_ = 0;
  int start_end_cnt_ = 0;
  int dead_phase_ = 0;
  std::vector<int> original_layers_;
  bool on_distant_layer_ = false;
  bool warned_no_selector_ = false;
  bool warned_no_curve_ = false;
};

}  // namespace game
