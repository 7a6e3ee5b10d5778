#pragma once
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"

namespace game {

// The werewolf: a walker that, after a number of hits (poison ticks count
// too), leaps away spinning at its next tile to a free Ground tile drawn
// around it. Hits taken during a leap are not counted.
class CommonEnemyWerewolf : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyWerewolf>& t);
  enum class EvasionState : int { None = 0, Jump = 1 };
  static constexpr int kSoundLeap = 1113;
  // Extra clips: the two leap poses.
  static constexpr int kClipLeapDownLeft = 0;
  static constexpr int kClipLeapUpRight = 1;

  // ---- Designer fields (tiles, fixed steps, world units, degrees) ----
  int movable_min_distance = 2, movable_max_distance = 7;
  int evasion_damage_num = 5;  // hits before a leap
  int evasion_frame = 45;      // steps of the leap
  float max_height = 60;
  engine::Curve height_curve;  // height of the leap over 0..1
  float add_rot = 8;           // spin per step

  // ---- Overrides ----
  void OnDamage(BulletObject* bullet) override;
  void initializeCommonEnemy() override;
  void updateMoveStart() override;
  void updateMove() override;

  EvasionState GetEvasionState() const { return evasion_state_; }
  int EvasionCnt() const { return evasion_cnt_; }
  int EvasionDamageCount() const { return evasion_damage_count_; }
  bool EvasionFlag() const { return evasion_flag_; }
  engine::Vec3 TargetPos() const { return target_pos_; }
  float Rot() const { return rot_; }

 private:
  void StartEvasion();
  void updateEvasion();
  void FinishEvasion();
  void SetRotation(float degrees);

  EvasionState evasion_state_ = EvasionState::None;
  int evasion_cnt_ = 0;
  int evasion_damage_count_ = 0;
  bool evasion_flag_ = false;
  engine::Vec2 evasion_start_pos_{};
  engine::Vec3 target_pos_{};
  float rot_ = 0;
  int max_distance_ = 7;
  bool warned_no_curve_ = false;
};

}  // namespace game
