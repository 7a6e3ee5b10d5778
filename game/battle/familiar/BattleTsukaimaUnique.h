#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/familiar/TsukaimaAnimator.h"

namespace game {

struct MstTsukaimaSkillParam;
struct MstTsukaimaSkillBullet;
class BattleTsukaimaObject;

// The familiar's skill runner, on every familiar's battle template: a Skill
// card's skill waits, lets the player move the familiar with a double tap,
// plays its skill motion and fires the skill's bullets on a fixed schedule,
// repeats that cycle and glides back to the ground point. What sets one
// familiar's skill apart is data: the timing row keyed by the battle item id
// (MstTsukaimaSkillParam), its bullet rows (MstTsukaimaSkillBullet by
// group_id), the item id's last digit (1: the A motions, 2: the B motions,
// else Idle) and the template values here. It steps only when the familiar
// steps in SKILL; it writes the familiar's skillX and skillY and the battle
// scene's skill length and count (the panel's gauge).
//
// Double taps pair taps by a step count running for the whole skill, so two
// taps of different cycles are as far apart as they look.
class BattleTsukaimaUnique : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleTsukaimaUnique>& t);
  enum class State : int {
    None = 0,
    Move = 1,
    WaitBeforeAttack = 2,
    Attack = 3,
    WaitAfterAttack = 4,
    BackToBasePosition = 5
  };
  using AnimeType = TsukaimaAnimator::TsukaimaAnimeType;

  // Designer fields.
  engine::Ref<BattleTsukaimaObject> tsukaima;
  int back_frame = 30;             // steps of the glide back to the ground point
  engine::Curve move_speed_curve;  // easing of both glides, on 0..1
  int move_frame = 30;             // steps of one double-tap glide
  int double_tap_duration = 16;    // most steps between the two taps
  float double_tap_distance = 8;   // most battle units between the two taps

  // Hooks the familiar calls when it is hit, stunned, killed or revived.
  virtual void OnDamage() {}
  virtual void OnStun() {}
  virtual void OnDead() {}
  virtual void OnContinue() {}
  virtual AnimeType GetAnimeSkillStandby(int skill_battleitem_id) const;
  virtual AnimeType GetAnimeSkill(int skill_battleitem_id) const;
  // Missing timing or bullet rows are logged and end the skill at once.
  virtual void StartSkill(int skill_battleitem_id);
  virtual void EndSkill();
  virtual void UpdateSkill();
  virtual void AttackStart();
  virtual void AttackEnd();
  virtual void CreateBullet(const MstTsukaimaSkillBullet& row);
  virtual void WaitEnd();

  // Counted steps of the whole skill: (move + wait before + attack + wait
  // after) x cycles of the timing row; 0 without one.
  int GetFullDuration() const;
  State state() const { return state_; }
  bool isMove() const { return is_move_; }
  int SkillLoopCount() const { return skill_loop_count_; }
  engine::Vec3 DestPos() const { return dest_pos_; }

 private:
  struct Push {
    int step = 0;
    engine::Vec3 pos;
  };
  void updateMove();
  void updateBack();
  bool IsSuccessDoubleTap() const;
  void Count();
  void SetOffset(engine::Vec3 p);
  engine::Vec3 Offset() const;

  State state_ = State::None;
  int skill_cnt_move_ = 0;
  int skill_cnt_wait_before_attack_ = 0;
  int skill_cnt_attack_ = 0;
  int skill_cnt_wait_after_attack_ = 0;
  int skill_loop_count_ = 0;
  int skill_back_count_ = 0;
  int skill_step_cnt_ = 0;  // steps of the whole skill: the taps' stamp
  const MstTsukaimaSkillParam* skill_param_ = nullptr;
  std::vector<const MstTsukaimaSkillBullet*> skill_bullets_;
  std::array<Push, 2> push_point_log_{};  // oldest first
  int push_count_ = 0;
  AnimeType anime_standby_ = AnimeType::Idle;
  AnimeType anime_skill_ = AnimeType::Idle;
  engine::Vec3 dest_pos_;
  engine::Vec3 move_start_pos_;
  engine::Vec3 back_start_pos_;
  bool is_move_ = false;
  int move_cnt_ = 0;
};

}  // namespace game
