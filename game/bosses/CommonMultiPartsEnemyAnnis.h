#pragma once
#include <span>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeFwd.h"
#include "game/bosses/RingCrownBoss.h"

namespace game {

// The snow boss: a ring boss that hops over its ring, vanishes among decoys
// and rolls as a crown (poisoned in one variant), and adds three flying-weapon
// volleys (a spiral closing on the familiar, rows from the top and bottom of
// the field, a sweep along the top), a mirrored frost spray and three
// snow-crystal attacks. Entering with music it brings snow weather and two
// popup lines; its death switches the snow map's filter off. From the end
// of its first frost spray on its lottery reads 1 instead of 0.
class CommonMultiPartsEnemyAnnis : public RingCrownBoss {
 public:
  static void Describe(engine::TypeBuilder<CommonMultiPartsEnemyAnnis>& t);
  enum class ActionState : int {
    None = 0,
    MoveR8 = 1,
    MoveL8 = 2,
    MoveR4 = 3,
    MoveL4 = 4,
    MoveR2 = 5,
    MoveL2 = 6,
    MoveR1 = 7,
    MoveL1 = 8,
    DummyCreate = 9,
    ShootA = 10,
    ShootB = 11,
    CrownAttackA = 12,
    CrownAttackB = 13,
    PoltergeistA = 14,
    PoltergeistB = 15,
    PoltergeistC = 16,
    Frost = 17,
    SnowCristalA = 18,
    SnowCristalB = 19,
    SnowCristalC = 20,
  };
  static constexpr int kSoundFrost = 1186;
  static constexpr int kSoundCrystal = 1202;
  static constexpr int kPauseSteps = 30;
  // The children every stun and the death clear, in this order.
  static constexpr int kChildIds[] = {3060, 101124, 101125, 101126, 101127, 101128};

  // ---- Designer fields (steps, world units, degrees) ----
  int normal_bullet_id = 121300;
  int crown_bullet_id = 121302;
  int weather_bullet_id = 4001;
  std::vector<int> weather_popup_id{1200011, 1200012};
  int crown_poison_interval = 4;
  int crown_poison_bullet_id = 121307;
  engine::Vec2 position_poltergeist_a{0, 200};
  engine::Vec2 position_poltergeist_b{0, 200};
  int move_duration_poltergeist = 90;
  engine::Curve move_curve_poltergeist;
  int before_wait_poltergeist = 60;
  int after_wait_poltergeist = 120;
  float poltergeist_a_far_radius = 300, poltergeist_a_near_radius = 80;
  engine::Curve poltergeist_a_distance_curve;
  float poltergeist_a_start_angle = 720, poltergeist_a_end_angle = 0;
  engine::Curve poltergeist_a_angle_curve;
  int poltergeist_a_interval = 15;
  int poltergeist_a_frame = 180;
  int poltergeist_a_wait = 210;
  int poltergeist_a_weapon_wait = 120;
  float poltergeist_a_first_speed = 2.5f;
  int poltergeist_a_id = 101125;
  int poltergeist_b_interval = 90;
  float poltergeist_b_first_speed = 2.5f;
  int poltergeist_b_id = 101126;
  int poltergeist_b_wait = 90;
  std::vector<float> poltergeist_b_positions_y{300, -300, 250, -250, 200, -200, 150, -150};
  std::vector<float> poltergeist_b_positions_x{-240, -160, -80, 0, 80, 160, 240};
  int poltergeist_c_interval = 3;
  int poltergeist_c_frame = 360;
  int poltergeist_c_wait = 90;
  float poltergeist_c_left = -300, poltergeist_c_right = 300;
  float poltergeist_c_bottom = 200, poltergeist_c_top = 280;
  int poltergeist_c_frame_x = 120, poltergeist_c_frame_y = 60;
  engine::Curve poltergeist_c_curve_x, poltergeist_c_curve_y;
  float poltergeist_c_aim_random = 40;
  int poltergeist_c_weapon_wait = 90;
  float poltergeist_c_first_speed = 1.5f;
  int poltergeist_c_id = 101127;
  int frost_before_wait = 60;
  float frost_start_degree = 45, frost_full_degree = 720;
  int frost_frame = 180;
  engine::Curve frost_curve;
  int frost_after_wait = 90;
  int frost_interval = 3;
  int frost_bullet_id = 121306;
  float frost_speed = 4;
  int snow_cristal_move_wait = 90;
  int snow_cristal_wait_a = 420;
  engine::Vec2 snow_cristal_pos_a{0, 0};
  int snow_cristal_a_move_frame = 60;
  engine::Curve snow_cristal_a_move_curve;
  int snow_cristal_a_attack_frame = 600;
  int snow_cristal_a_attack_duration = 50;
  std::vector<float> snow_cristal_a_attack_pos_x;  // cycled; must not be empty
  float snow_cristal_a_attack_pos_y = -300;
  int snow_cristal_a_enemy_id = 101128;
  float snow_cristal_a_speed = 1.5f;
  float snow_cristal_b_attack_pos_x = 0;
  std::vector<float> snow_cristal_b_attack_pos_y;  // one per crystal B
  std::vector<float> snow_cristal_b_direction;     // -1 or 1, one per crystal B
  int snow_cristal_b_attack_duration = 100;
  int snow_cristal_b_attack_frame = 600;
  engine::Vec2 snow_cristal_pos_c{0, 0};
  int snow_cristal_c_attack_duration = 180;
  std::vector<engine::Vec2> snow_cristal_c_move_destinations;
  std::vector<int> snow_cristal_c_move_durations;  // one per destination
  engine::Curve snow_cristal_c_move_curve;
  int snow_cristal_c_wait = 500;
  engine::Vec2 snow_cristal_c_create_pos{0, 0};
  std::vector<engine::Vec2> snow_cristal_c_move_destinations_cristal;

  // ---- Hooks ----
  void initializeCommonMultiPartsEnemy() override;
  void OnDead() override;
  void OnStun() override;

  // The lottery's custom value: 0 until the first frost spray has ended, then 1.
  int GetAttackCustomState() const { return attack_custom_state_; }
  void DestroyChild() override;

  ActionState GetActionState() const { return static_cast<ActionState>(loop_.state); }
  int SnowCristalCPhase() const { return snow_cristal_c_phase_; }

 protected:
  std::span<const Loop::Entry> ActionTable() const override;
  void updateAction() override;
  int AimedBulletID() const override { return normal_bullet_id; }
  int CrownBulletID() const override { return crown_bullet_id; }
  int CrownPoisonBulletID() const override { return crown_poison_bullet_id; }
  int CrownPoisonInterval() const override { return crown_poison_interval; }
  int CustomValue() const override { return attack_custom_state_; }
  // Music, weather and popups when the boss comes with music.
  void OnEntry() override;

 private:
  void updatePause();
  void updatePoltergeistA();
  void updatePoltergeistB();
  void updatePoltergeistC();
  void updateFrost();
  void updateSnowCristalA();
  void updateSnowCristalB();
  void updateSnowCristalC();

  // The way there and back of the weapon and crystal actions: one step of a
  // flight from `from` to `to`; true on the step it has arrived.
  bool Fly(engine::Vec2 from, engine::Vec2 to, int duration, const engine::Curve& curve, const char* name);
  // Phases 0 to 2 and 4 to 6 of the weapon actions; false for phase 3.
  bool PoltergeistFrame(engine::Vec2 goal, int wait_after_volley);
  // Phases 0 to 2 and 4 to 6 of crystals A and B; false for phase 3.
  bool CrystalFrame();
  void Weapon(int enemy_id, engine::Vec2 start, int stop_frame, float speed, engine::Vec2 aim_at);
  void Crystal(engine::Vec2 at, float spin, float degree, float speed);
  void VanishStep(bool appear);
  void SetScale(float s);
  void WarnOnce(bool& warned, const char* what);

  int attack_custom_state_ = 0;
  // Where a weapon or crystal action began and where the boss flies for it.
  engine::Vec2 fly_start_{0, 0};
  engine::Vec2 fly_goal_{0, 0};
  int snow_cristal_c_phase_ = 0;
  int snow_cristal_c_move_cnt_ = 0;
  engine::Vec2 snow_cristal_move_start_{0, 0};
  engine::Vec2 snow_cristal_move_goal_{0, 0};
  bool warned_no_pos_x_ = false;
  bool warned_short_b_ = false;
  bool warned_short_c_ = false;
};

}  // namespace game
