#pragma once
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/TintedEnemy.h"

namespace engine {
struct Material;
}

namespace game {

class EnemyMultiPartsAnimeController;

// The base of the large enemies drawn from several sprites by one rig
// (EnemyMultiPartsAnimeController). It grows in over 0.5 s, tints every part
// by damage, buffs and bad status, freezes its rig while stunned and, when it
// dies, spins, slides and bounces off the field, dropping its rewards (items
// by its vital level). It has no movement or attack of its own: bosses add
// them through updateControllable and the other hooks.
class CommonMultiPartsEnemy : public TintedEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonMultiPartsEnemy>& t);
  enum class State : int { INIT = 0, APPEAR = 1, CONTROLLABLE = 2 };
  static constexpr float kAppearSeconds = 0.5f;

  // ---- Designer fields ----
  engine::Ref<EnemyMultiPartsAnimeController> anime_controller;

  // Material Default on every part, the default clip, the scale node at zero.
  void Start() override;

  // ---- Overrides of the enemy base ----
  // The death spin and slide; experience and jewels by the total level,
  // items by the vital level.
  void OnDead() override;
  void updateMaterial() override;
  // INIT: the entrance; APPEAR: nothing; CONTROLLABLE: updateControllable.
  void update() override;
  // No per-frame work; final so that a boss's step cannot go into the
  // per-frame hook by mistake (its step is update(), on fixed steps).
  void Update() final {}
  // The rig stands still during a stun and resumes where it stood.
  void OnStun() override;
  void OnStunEnd() override;

  // ---- Hooks of the multi-part enemy ----
  // Grows in over 0.5 s, then CONTROLLABLE and (only while still appearing:
  // a kill during it stays a kill) the life state CONTROLABLE.
  virtual void initializeCommonMultiPartsEnemy();
  virtual void updateControllable();
  // movespeed x speed_ratio through the speed buffs; no slowing near others.
  virtual float GetSpeed() const;

  State GetState() const { return state_; }
  EnemyMultiPartsAnimeController* AnimeController() const;

 protected:
  void ShowMaterial(const engine::Material& material) override;

  State state_ = State::INIT;
  mutable bool warned_no_animator_ = false;
};

}  // namespace game
