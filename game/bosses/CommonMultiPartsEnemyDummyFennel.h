#pragma once
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonMultiPartsEnemy.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace game {

class BattleCharObject;
class BattleTsukaimaObject;
class EnemyAnimeController;

// The decoy the ring bosses leave on their free ring points while they hide:
// it looks like its boss, floats, shoots aimed shots at one familiar (taken
// once when it appears) and, after `vanish_duration` controllable steps,
// bursts into a ring of slow bullets that count as its parent boss's own,
// then leaves without counting as a kill. Beaten before that, it dies and
// drops like any multi-part enemy. Its HP gauge is never shown.
class CommonMultiPartsEnemyDummyFennel : public CommonMultiPartsEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonMultiPartsEnemyDummyFennel>& t);
  static constexpr int kSoundShot = 1008;
  static constexpr int kBurstBulletID = 120300;

  // ---- Designer fields (steps, world units) ----
  engine::Ref<EnemyAnimeController> anime_controller_fennel;
  engine::Ref<engine::Animator> anime_controller_sub;
  float fuwa_high = 5;
  int fuwa_frame = 40;
  engine::Curve fuwa_curve;
  engine::Ref<engine::SceneObject> shoot_position;
  float shoot_speed = 4;
  int dummy_shoot_wait = 300;
  int dummy_shoot_interval = 60;
  int vanish_duration = 540;
  int vanish_bullet_length = 32;
  float vanish_bullet_radius = 128;
  float vanish_bullet_first_speed = 0.1f;
  float vanish_bullet_multiple_speed = 1.03f;
  int bullet_id = 120300;

  // The boss that made the decoy: the author of its burst. Held weakly: a
  // burst after the boss has gone has no author.
  void SetParent(BattleCharObject* btlChara);
  BattleCharObject* Parent() const;

  void initializeCommonMultiPartsEnemy() override;
  void updateControllable() override;
  // One aimed shot at the target; nothing without a target.
  void ShootToTarget();

  int FrameCnt() const { return frame_cnt_; }
  BattleTsukaimaObject* Target() const;

 private:
  void Burst();
  engine::Vec3 Muzzle() const;

  engine::Ref<BattleCharObject> parent_fennel_;
  engine::Ref<BattleTsukaimaObject> target_;
  int fly_cnt_ = 0;
  int frame_cnt_ = 0;
  bool warned_no_curve_ = false;
};

}  // namespace game
