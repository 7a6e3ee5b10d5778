#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/controls/PlayerBulletControl.h"

namespace game {

// The familiar's raised shield. It never hits: its attack row supplies the
// cut percentages and element the familiar's shield formula reads. While
// raised it is its author's `shield` and stays 25 units above the author;
// EndShield lowers it at its next step.
class ShieldBullet : public BulletObject, public ShieldBulletControl {
 public:
  static void Describe(engine::TypeBuilder<ShieldBullet>& t);
  enum class ShieldState : int { None = 0, Active = 1, End = 2 };
  // World units above the author's ground point.
  static constexpr float kAboveAuthor = 25.0f;

  // Active, registered as the author's shield, then the base start. Without
  // an author the shield is logged and shields no one.
  void Init(float x, float y, float high, int attack_id, BattleCharObject* author, BattleObject* parent,
            std::int64_t forced_id) override;
  // Every step, also before it is live: End unregisters it from its author
  // and ends the bullet; Active makes it live. Then it takes its place above
  // the author.
  void update() override;
  // No per-frame work; final so that the step stays in update().
  void Update() final {}
  // Active -> End.
  void EndShield() override;

  ShieldState GetShieldState() const { return shield_state_; }

 private:
  ShieldState shield_state_ = ShieldState::None;
};

}  // namespace game
