#pragma once
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/EnemyDirection.h"
#include "game/battle/map/BattleMapController.h"
#include "game/enemies/TintedEnemy.h"

namespace engine {
struct Material;
}

namespace game {

class BattleTsukaimaObject;
class EnemyAnimeController;

// The walking enemy: walks the tile grid one tile at a time, drawn by one
// sprite animator. Left alone it grows in, draws whether it has found the
// familiar, walks towards it along the shortest grid path (or wanders), lunges
// when in range, fires its first bullet at the impact, steps back and
// repeats; it tints by damage, buffs and bad status, and when it dies it
// spins, slides and bounces off the field, dropping its rewards. Kinds change
// this through the hook operations, each called through the object.
class CommonEnemy : public TintedEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemy>& t);
  enum class State : int { INIT = 0, APPEAR = 1, MOVE_START = 2, MOVE = 3, ATTACK = 4, ATTACK_BACK = 5 };
  using Direction = EnemyDirection;
  static constexpr float kStepLength = 50.0f;
  static constexpr float kAppearSeconds = 0.5f;
  static constexpr int kSoundAppear = 1007;

  // ---- Designer fields ----
  engine::Ref<EnemyAnimeController> anime_controller;
  int attack_inpact_frame = 5;  // lunge steps before the impact

  // ---- Life ----
  // Material Default, the front animation, the scale node at zero, INIT.
  void Start() override;
  // Every rendered frame after Init: the per-frame hook. Final: a kind's
  // per-step work goes in update(), which the enemy base runs on fixed steps.
  void Update() final;

  // ---- Overrides of the enemy base ----
  // The damage tint, and the bullet's chance to make it lose the familiar.
  void OnDamage(BulletObject* bullet) override;
  // The death spin and slide, and the drops by the total level.
  void OnDead() override;
  void updateMaterial() override;
  // The walking state machine (APPEAR and CONTROLABLE only).
  void update() override;

  // ---- Hooks of the walking enemy ----
  virtual bool IsAbleToMove() const;  // not paralysed
  // Sorting layer "EnemyFront" while above the ground, else "Enemy"; order int(y * -20).
  virtual void UpdatePerFrame();
  // The entrance: grows in over 0.5 s, then MOVE_START and CONTROLABLE (only
  // while the enemy is still appearing: a kill during it stays a kill).
  virtual void initializeCommonEnemy();
  // The find lottery and the next step.
  virtual void updateMoveStart();
  // The find draw of a move start while the familiar is not found: true
  // when this call found it. A draw that fails raises the next one's chance.
  virtual bool FindLottery();
  virtual Direction GetOptimalDirection();
  // A familiar of the battle stands on the tile in that direction.
  virtual bool IsTsukaimaPosition(Direction dir) const;
  virtual Direction GetRandomDirection();
  virtual Direction GetRandomDirection(bool returnable);
  virtual PassType GetPassType() const;  // MstEnemy.passtype
  virtual void OnFinishMove();
  // One tile step.
  virtual void updateMove();
  // Starts an attack at the end of a tile step when the found target is in range.
  virtual void DoAttack();
  // Units per step: movespeed x speed_ratio through the speed buffs, halved
  // when an earlier-registered enemy of the same pass type stands within 50.
  virtual float GetSpeed() const;
  virtual Direction GetAttackDirection() const;
  virtual void updateAttack();
  // Fires the first of `bullets` at the enemy's position.
  virtual void DirectAttack();
  virtual void updateAttackBack();
  virtual void updateAttackPosition();
  virtual void updateAttackBackPosition();
  // The walk animation of the current direction (the count kept).
  virtual void updateAnime();

  // ---- Plain helpers ----
  // The map's tile at (tileX + dx, tileY + dy); None without a map.
  BattleMapController::TileType GetTile(int dx, int dy) const;
  bool IsTileTypeMatch(BattleMapController::TileType tile) const;
  int GetCost(BattleMapController::TileType tile) const;

  // ---- State (read by kinds and tests) ----
  State GetState() const { return state_; }
  Direction Dir() const { return dir_; }
  bool Found() const { return found_; }
  int FindProbability() const { return find_probability_; }
  float MoveDistance() const { return move_distance_; }
  int AttackCount() const { return attack_count_; }
  int AttackBackFrameCnt() const { return attack_back_frame_cnt_; }
  BattleTsukaimaObject* Target() const;

 protected:
  void ShowMaterial(const engine::Material& material) override;
  void SetGlow(float value);
  // The master row's value, 0 without a row.
  int MasterFind() const;
  // The second half of a move start: the direction (towards the found
  // target, else at random), the next tile and MOVE.
  void StartNextTile();

  State state_ = State::INIT;
  Direction dir_ = Direction::NONE;
  float move_distance_ = 0;
  bool found_ = false;
  int find_probability_ = 0;
  engine::Vec3 attack_target_pos_{};
  int attack_frame_cnt_ = 0;
  int attack_back_frame_cnt_ = 0;
  int attack_count_ = 0;
  engine::Ref<BattleTsukaimaObject> target_;
  bool warned_no_animator_ = false;
};

}  // namespace game
