#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/bullets/BulletObject.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class BulletAnimeController;

// The moving bullet almost every kind builds on: it flies residualFrame steps
// at its speed along its heading (speed multiplied by its factor each step)
// and ends there or at +-1000 units. Hits are diamonds: |dx| + |dy| within
// the row's radius plus the target's.
class CommonBullet : public BulletObject {
 public:
  static void Describe(engine::TypeBuilder<CommonBullet>& t);
  enum class State : int { INIT = 0, APPEAR = 1, CONTROLLABLE = 2, DEAD = 3, END = 4 };
  static constexpr float kSceneLimit = 1000.0f;
  // Sorting order per world unit of y: lower bullets draw in front.
  static constexpr float kSortingPerY = -20.0f;

  // Takes the id and finds the bullet's pictures once.
  void Awake() override;
  // Every rendered frame: the pictures' sorting order becomes truncate(y x -20).
  // Final: a bullet's per-step work goes in update(), run on fixed steps.
  void Update() final;

  // The base start, then its picture track 0 from the first cell, scale 1, INIT, frameCount 0, the template's
  // speed and heading and speed factor 1: a creator that wants its own values sets them after Create returns.
  void Init(float x, float y, float high, int attack_id, BattleCharObject* author, BattleObject* parent,
            std::int64_t forced_id) override;
  // INIT -> CONTROLLABLE (moving from the second step on); CONTROLLABLE
  // moves; DEAD ends.
  void update() override;
  // A diamond at the ground point reaching the row's radius.
  BulletHitShape HitShape() const override;
  void Dispose() override;
  void Dead() override;

  virtual void SetFirstSpeed(float speed);
  virtual void SetFirstDegree(float degree);
  virtual void SetAddRotate(float add_rotate);
  virtual void SetMultipleSpeed(float multiple_speed);
  // The common step: limits, move, speed factor, picture rotation, frameCount + 1.
  virtual void updateControllable();
  virtual void updateDead();

  // Puts both states straight into their controllable values.
  void initializeCommonBullet();
  // x or y at or beyond +-1000.
  bool IsOutOfScene() const;

  State CommonState() const { return state_; }
  float Speed() const { return speed_; }
  float Degree() const { return degree_; }
  float AddRotate() const { return add_rotate_; }
  float MultipleSpeed() const { return multiple_speed_; }

  int frameCount = 0;  // steps moved

  // ---- Designer fields ----
  float first_speed = 0;                                // world units per step
  float first_degree = 0;                               // degrees, 0 along +x, counter-clockwise
  bool rotate_as_degree = false;                        // the picture turns with the heading
  engine::Ref<BulletAnimeController> anime_controller;  // its picture tracks; none: a still picture

 protected:
  State state_ = State::INIT;
  float speed_ = 0;
  float degree_ = 0;
  float add_rotate_ = 0;  // degrees added to rot per step
  float multiple_speed_ = 1;
  // Every renderer of the template: the first (most bullets have one) kept
  // in the bullet itself, the others beside it.
  engine::Ref<engine::SpriteRenderer> picture_;
  std::vector<engine::Ref<engine::SpriteRenderer>> more_pictures_;
};

}  // namespace game
