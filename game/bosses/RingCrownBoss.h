#pragma once
#include <span>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/bosses/BossKit.h"
#include "game/enemies/CommonMultiPartsEnemy.h"
#include "game/enemies/EnemyActionLoop.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace game {

class BattleTsukaimaObject;
class EnemyActionSelector;
class EnemyAnimeController;
struct MstEnemyAction;

// What the two ring bosses share: they float over a ring of eight designer
// points and hop along it (an aimed shot on every MoveShootInterval-th
// arrival of the battle), vanish and come back among decoys on the free ring
// points, roll as a crown bouncing inside a box, and fly off as a crown when
// they die. Each boss adds its action table, its entry, its bullets and its
// children; the action loop holds the action as the boss's own enumeration,
// stored as its int value.
class RingCrownBoss : public CommonMultiPartsEnemy {
 public:
  static void Describe(engine::TypeBuilder<RingCrownBoss>& t);
  using Loop = EnemyActionLoop<int>;

  // The ring's indices, clockwise from the top.
  static constexpr int PositionIndex_T = 0;
  static constexpr int PositionIndex_TR = 1;
  static constexpr int PositionIndex_R = 2;
  static constexpr int PositionIndex_BR = 3;
  static constexpr int PositionIndex_B = 4;
  static constexpr int PositionIndex_BL = 5;
  static constexpr int PositionIndex_L = 6;
  static constexpr int PositionIndex_TL = 7;

  static constexpr int kSoundShot = 1008;
  static constexpr int kSoundHop = 1160;
  static constexpr int kSoundCrown = 1162;
  static constexpr int kSoundRolling = 1163;
  static constexpr int kSoundFlyOff = 1153;
  // The draws a decoy placement may take in all before it gives up.
  static constexpr int kDummyDraws = 200;

  // ---- Designer fields (steps, world units; ring points in tiles) ----
  engine::Ref<EnemyActionSelector> action_selector;
  std::vector<engine::Vec2> move_points;
  engine::Curve move_curve;  // a hop's easing, 0..1
  int move_wait = 30;
  int move_shoot_interval = 2;
  engine::Ref<engine::SceneObject> shoot_position;
  float shoot_speed = 4;
  int dummy_create_first_wait = 90;
  int dummy_length = 3;
  int dummy_add_pinch = 2;
  int dummy_shoot_wait = 300;
  int dummy_shoot_interval = 60;
  int vanish_duration = 540;
  int dummy_after = 240;
  int dummy_id = 100122;
  int crown_attack_prepare_duration = 60;
  engine::Curve crown_attack_prepare_curve;  // body scale during the shrink, 0..1
  int crown_attack_duration = 480;
  int crown_attack_back_duration = 60;
  int crown_attack_sound_interval = 30;
  float crown_attack_l = -250, crown_attack_r = 250, crown_attack_t = 250, crown_attack_b = -250;
  int crown_attack_interval = 15;
  engine::Ref<engine::SceneObject> crown_attack_pos;
  int crown_attack_after_wait = 120;
  int dead_fly_duration = 120;
  float dead_dest_x = -800, dead_dest_y = 600;
  engine::Ref<engine::SceneObject> normal_crown_object, rolling_crown_object;
  engine::Ref<engine::Animator> anime_controller_sub;  // "ToLeft", "ToRight", "None"
  engine::Ref<EnemyAnimeController> anime_controller_rolling;
  float fuwa_high = 5;
  int fuwa_frame = 40;
  engine::Curve fuwa_curve;  // repeats beyond 1
  int dead_shake_duration = 240;
  float dead_shake_x = 2;
  // Registered by each boss under its own name: everything of the boss but
  // the crown (scaled by the crown curve), and the boss's clip controller.
  engine::Ref<engine::SceneObject> body_object;
  engine::Ref<EnemyAnimeController> anime_controller_boss;

  // ---- Hooks ----
  // Twice the base speed while HP is below half its maximum.
  float GetSpeed() const override;
  void update() override;
  void updateDead() override;
  void OnDead() override;
  void initializeCommonMultiPartsEnemy() override;

  // ---- Ring routines ----
  // The next ring point one step up (isRight) or down the ring, wrapping;
  // _PositionIndex moves there. The boss's own point without a ring.
  engine::Vec2 GetNextPos(bool isRight);
  // Prepares one hop toward the next point: start, goal, duration, and the
  // sub-animator turned the way of the hop (left as it is for a hop
  // straight up or down).
  void UpdateMoveParam(bool isRight);
  // One aimed shot at the action's target; nothing without a target.
  void ShootToTarget();
  // The decoy positions: the boss's point first, then one free point per
  // decoy; empty once kDummyDraws draws have not found enough.
  const std::vector<engine::Vec2>& GetDummyPositions();
  void CreateDummy(const std::vector<engine::Vec2>& positions);
  void ResetPhase() { loop_.ResetPhase(); }

  int ActionPhase() const { return loop_.phase; }
  int ActionCnt() const { return loop_.cnt; }
  BattleTsukaimaObject* Target() const;
  int PositionIndex() const { return position_index_; }
  void SetPositionIndex(int index) { position_index_ = index; }
  int MoveCount() const { return move_count_; }
  int MoveDuration() const { return move_duration_; }
  int TotalMoveCount() const { return total_move_count_; }
  engine::Vec2 MoveStart() const { return move_start_; }
  engine::Vec2 MoveGoal() const { return move_goal_; }
  engine::Vec2 CrownAdd() const { return {crown_add_x_, crown_add_y_}; }
  int DeadPhase() const { return dead_phase_; }
  int DeadCnt() const { return dead_cnt_; }
  int FlyCnt() const { return fly_cnt_; }

 protected:
  // ---- What each boss gives ----
  virtual std::span<const Loop::Entry> ActionTable() const = 0;
  // Runs the step of the current action (never None).
  virtual void updateAction() = 0;
  virtual int AimedBulletID() const = 0;
  virtual int CrownBulletID() const = 0;
  // The poison crown's bullet and its interval (bosses with one).
  virtual int CrownPoisonBulletID() const { return 0; }
  virtual int CrownPoisonInterval() const { return 4; }
  // The lottery's custom value.
  virtual int CustomValue() const { return 0; }
  // After the scale-in, once the boss is controllable.
  virtual void OnEntry() {}
  // Closes the portals and kills the boss's children.
  virtual void DestroyChild() {}

  // ---- Action routines ----
  // A move of moveDistance hops (the sign gives the way).
  void updateMove(int moveDistance);
  void updateDummyCreate();
  void updateCrownAttack(bool isPoison);
  // The aimed burst: shots every `interval` steps for `duration` steps,
  // then a rest.
  void updateShoot(int duration, int interval, int after_wait);

  // Puts the rig back to its idle pose: the clip controllers their front
  // clip, the rig "Idle", the sub-animator "None".
  void IdlePose();
  void ShowCrown(bool worn);
  void SetBodyScale(float s);
  // The death's crown shrink and crown flight, one step each on dead_cnt_;
  // true when the part has ended (dead_cnt_ back to 0).
  bool StepDeadShake();
  bool StepCrownShrink();
  bool StepCrownFlight();
  void PlaceGround();
  float Curve(const engine::Curve& curve, const char* name, int count, int steps);

  Loop loop_;
  engine::Vec2 move_start_{0, 0};  // world units
  engine::Vec2 move_goal_{0, 0};
  int dead_phase_ = 0;
  int dead_cnt_ = 0;

 private:
  void AfterLot(const MstEnemyAction* action);
  void updateFloating();
  void SetScale(float s);

  int position_index_ = 0;
  int move_count_ = 0;
  int move_duration_ = 0;
  int total_move_count_ = 0;
  float crown_add_x_ = 0, crown_add_y_ = 0;
  int fly_cnt_ = 0;
  std::vector<int> dummy_indices_;
  std::vector<engine::Vec2> dummy_positions_;
  bool warned_no_selector_ = false;
  bool warned_no_curve_ = false;
  bool warned_no_ring_ = false;
  bool warned_still_ = false;
};

}  // namespace game
