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

class BattleTsukaimaObject;
class EnemyActionSelector;
class EnemyMultiPartsAnimeController;
struct MstEnemyAction;

// The final boss's second form: five rigs played together (the base rig,
// body, cushion and both hands), every attack sent from one crystal on it.
// Its actions re-stage the area bosses' attacks (bubbles, needles, thunder
// rings, suns, ice, feathers, blood, fire, falling rocks, a beam, thunder,
// hearts, flying weapons) and end with a three-pattern barrage. It stuns
// itself once below 60 % of its HP and once below 30 %; a stun pauses the
// running action, which goes on afterwards where it stood.
//
// Its death is an explosion. Without a continue used in the battle the map
// turns to the moon sky, its custom talk (parameter 1) plays and a portal
// brings the moon-clock boss as an extra boss, ten levels more in each
// stat; after a continue its ending music and talk (parameter 0) play and
// the battle goes on to its end.
//
// Aims go at the target's tile (tile × 50) from the crystal point; only the
// flying weapons aim at the familiar's own position.
class CommonMultiPartsEnemyDianaII : public CommonMultiPartsEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonMultiPartsEnemyDianaII>& t);
  enum class ActionState : int {
    None = 0,
    Wait = 1,
    Bubble = 2,
    Needle = 3,
    ThunderBullet = 4,
    MiniSun = 5,
    Ice = 6,
    Wing = 7,
    Blood = 8,
    Fire = 9,
    FallRock = 10,
    Beam = 11,
    Thunder = 12,
    Heart = 13,
    PolterGeist = 14,
    Final = 15,
  };
  using Loop = EnemyActionLoop<ActionState>;

  static constexpr int kBubble = 107022;
  static constexpr int kNeedle = 106011;
  static constexpr int kThunderBullet = 105044;
  static constexpr int kSun = 120207;
  static constexpr int kIce = 120600;
  static constexpr int kWing = 120402;
  static constexpr int kBlood = 120601;
  static constexpr int kFireCharge = 120403;
  static constexpr int kFire = 120404;
  static constexpr int kFallStone = 120104;
  static constexpr int kBrokenStone = 120106;
  static constexpr int kBeamCharge = 120107;
  static constexpr int kBeam = 120108;
  static constexpr int kBeamExplosion = 120109;
  static constexpr int kThunder = 120202;
  static constexpr int kHeart = 120204;
  static constexpr int kCrystalGlow = 120602;
  static constexpr int kBarrageOrb = 120500;
  static constexpr int kCircleOrb = 120501;
  // The flying weapons: three kinds from this id on.
  static constexpr int kWeaponFirst = 100123;
  static constexpr int kWeaponKinds = 3;
  static constexpr int kExtraBoss = 100153;
  static constexpr int kExtraBossDelay = 360;

  static constexpr int kSoundCrystal = 1184;
  static constexpr int kSoundCharge = 1056;
  static constexpr int kSoundBroken = 1149;
  static constexpr int kSoundVolley = 1008;
  static constexpr int kSoundBubble = 1168;
  static constexpr int kSoundThunderBullet = 1141;
  static constexpr int kSoundIce = 1186;
  static constexpr int kSoundWing = 1179;
  static constexpr int kSoundBlood = 1185;
  static constexpr int kSoundFire = 1177;
  static constexpr int kSoundFall = 1148;
  static constexpr int kSoundBeam = 1055;
  static constexpr int kSoundBeamExplosion = 1118;
  static constexpr int kSoundThunder = 1142;
  static constexpr int kSoundHeart = 1157;
  static constexpr int kSoundVanish = 1187;
  static constexpr int kSoundExplosion1 = 1188;
  static constexpr int kSoundExplosion2 = 1189;
  static constexpr float kDeathFade = -0.025f;
  static constexpr int kMusicNoContinue = 11;
  static constexpr int kMusicContinue = 13;

  // ---- Designer fields (steps, degrees, world units per step) ----
  engine::Ref<EnemyActionSelector> action_selector;
  // The other four rigs; the base's anime_controller is the fifth.
  engine::Ref<EnemyMultiPartsAnimeController> anime_body, anime_cushion, anime_hand_l, anime_hand_r;
  engine::Ref<engine::SceneObject> crystal_pos;  // its local position offsets the damage point

  int initial_anime_duration = 240, initial_anime_wait = 60, wait_duration = 60;

  int bubble_before_wait = 60, bubble_duration = 360, bubble_interval = 6, bubble_lap_duration = 45,
      bubble_2way_frame = 275;
  float bubble_speed = 8;
  int bubble_after_wait = 360;

  int needle_way = 7;
  float needle_degree_interval = 3, needle_speed = 5;
  std::vector<float> needle_way_speed_adds;                     // one per shot of a fan
  std::vector<float> needle_start_degrees, needle_end_degrees;  // one per wave, as the three below
  std::vector<int> needle_durations, needle_intervals, needle_waits;

  int setup_wait_thunder_bullet = 120, frame_thunder_bullet = 360, interval_frame_thunder_bullet = 8,
      way_thunder_bullet = 6;
  float bullet_speed_thunder_bullet = 10;
  int finish_wait_thunder_bullet = 150;

  int sun_bullet_lr_prepare = 120, sun_bullet_lr_pause_wait = 24, sun_bullet_lr_after = 120;
  float sun_bullet_lr_speed = 4, sun_bullet_lr_multiple_speed = 0.97f;

  int ice_before_wait = 60, ice_duration = 60, ice_interval = 2;
  float ice_start_degree = 200, ice_end_degree = 340, ice_first_speed = 12, ice_multiple_speed = 0.97f;
  int ice_after_wait = 120;

  int wing_duration = 300;
  std::vector<int> wing_frame{30, 90};
  float wing_left_to_right_bullet_degree_range = 110;
  int wing_left_to_right_bullet_length = 9;
  float wing_bullet_add_rotate = 4, wing_bullet_speed = 8;

  int blood_after_wait = 120;
  float blood_speed = 0.75f;

  int fire_before_wait = 180, fire_duration = 90, fire_interval = 9;
  float fire_speed = 10;
  int fire_after_wait = 150;

  float fall_stones_area_radius = 200;
  int fall_stones_num = 22;
  float fall_stones_high_min = 1200, fall_stones_high_max = 1800;
  int fall_stones_wait = 60, fall_stones_broken_num = 3, jump_shake_frame = 360;
  float move_shake_size = 4;
  int after_fall_wait = 600;

  int frame_beam_charge1 = 300, frame_beam_charge2 = 150, frame_beam_charge3 = 80,
      frame_beam_charge1_effect = 45, frame_beam_charge2_effect = 30, frame_beam_charge3_effect = 15,
      frame_beam_explosion_wait = 120;
  engine::Vec2 explosion_pos;  // tile
  int frame_beam_finish_wait = 240;

  int thunder_prepare = 120;
  std::vector<engine::Vec2> thunder_points;  // tiles
  int thunder_interval = 15, thunder_after_wait = 120;

  int heart_lr_duration = 40, heart_lr_interval = 10;
  float heart_first_speed = 0.25f, heart_multiple_speed = 1.05f;

  int polter_geist1_weapon_length = 12, polter_geist1_interval = 15;
  float polter_geist1_distance = 350;
  int polter_geist1_wait = 150;
  float polter_geist1_first_speed = 2.5f;
  int polter_geist1_after_wait = 300;
  float polter_geist1_wide_start = 15, polter_geist1_wide_end = 165;

  int wait_final = 150, final_after_wait = 210;
  int final_duration_pattern_a = 420, final_pattern_a_interval = 4, final_pattern_a_fire = 4;
  float final_pattern_a_rot_start = -45, final_pattern_a_rot_end = -1485, final_pattern_a_distance = 160;
  int final_pattern_a_way = 3;
  float final_pattern_a_wide = 8, final_pattern_a_speed = 7;
  int final_duration_pattern_b = 360, final_pattern_b_circle_interval = 30;
  float final_pattern_b_circle_degree = 0.1f, final_pattern_b_circle_speed = 2;
  int final_pattern_b_circle_length = 10;
  float final_pattern_b_circle_wide = 120;
  int final_pattern_b_interval = 4, final_pattern_b_fire = 2;
  engine::Curve final_pattern_b_fire_curve;  // turns of the two emitters, read at count / duration
  float final_pattern_b_distance = 100;
  int final_pattern_b_way = 6;
  float final_pattern_b_wide = 10;
  int final_duration_pattern_c = 660, final_pattern_c_interval = 4;
  std::vector<float> final_pattern_c_degrees, final_pattern_c_speeds;

  int dead_explosion_frame = 200, dead_vanish_frame = 240, dead_explosion_wait = 210;
  engine::Ref<engine::SceneObject> dead_vanish_root, dead_explosion_root;

  int apple_bgm = 18, apple_add_level_vital = 10, apple_add_level_attack = 10, apple_add_level_defense = 10;

  // ---- Hooks ----
  void OnDead() override;
  void update() override;
  void updateDead() override;
  void OnStun() override;
  void initializeCommonMultiPartsEnemy() override;

  void AfterLot(const MstEnemyAction* action);
  void ResetPhase() { loop_.ResetPhase(); }
  void ProgressPhase() { loop_.ProgressPhase(); }
  // The damage point plus the crystal node's local position.
  engine::Vec3 CrystalPoint() const;
  // A fan of `way` shots from (posx, posy): shot i at Lerp(-wide/2, wide/2,
  // i / way) + fire_degree, so a fan of 360 degrees doubles no shot.
  void WayBullet(int bullet_id, float posx, float posy, float speed, float multispeed, float fire_degree,
                 int way, float wide);

  ActionState GetActionState() const { return loop_.state; }
  int ActionPhase() const { return loop_.phase; }
  int ActionCnt() const { return loop_.cnt; }
  int LotPhase() const { return lot_phase_; }
  int DeadPhase() const { return dead_phase_; }
  int DeadCnt() const { return dead_cnt_; }
  int AppearPhase() const { return appear_phase_; }
  const BattleTsukaimaObject* Target() const;

 private:
  void updateAppear();
  void updateLotPhase();
  void updateWait();
  void updateBubble();
  void updateNeedle();
  void updateThunderBullet();
  void updateMiniSun();
  void updateIce();
  void updateWing();
  void updateBlood();
  void updateFire();
  void updateFallRock();
  void updateBeam();
  void updateThunder();
  void updateHeart();
  void updatePolterGeist();
  void updateFinal();
  // One step of a pattern; true when it has ended its phase.
  void updatePatternA();
  void updatePatternB();
  void updatePatternC();
  void ProgressDead();
  // The death's last step, from the custom talk's end.
  void FinishDeath(bool no_continue);

  void CrystalEffect();
  void ChargeEff();
  void AllRigs(const char* clip);
  void Hands(const char* clip);
  // A random familiar as the target; false (the action ended) without one.
  bool TakeTarget();
  // The degrees from the crystal point to the target's tile.
  float TileAim() const;
  void Shot(int bullet_id, const engine::Vec3& at, const boss_kit::ShotSetUp& setup);
  void SunShot(float degree);
  // The number of Needle waves every wave array can serve.
  int NeedleWaves();
  bool NoContinue();

  Loop loop_;
  int lot_phase_ = 0;
  int appear_phase_ = 0;
  int appear_cnt_ = 0;
  int dead_phase_ = 0;
  int dead_cnt_ = 0;
  bool no_continue_at_death_ = true;
  bool warned_no_selector_ = false;
  bool warned_no_curve_ = false;
  bool warned_needle_arrays_ = false;
  bool warned_needle_adds_ = false;
  bool warned_speeds_ = false;
  bool warned_degrees_ = false;
  bool warned_interval_ = false;
};

}  // namespace game
