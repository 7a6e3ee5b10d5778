#pragma once
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTintsAndFall.h"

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
class CommonMultiPartsEnemy : public EnemyObject {
 public:
  static void Describe(engine::TypeBuilder<CommonMultiPartsEnemy>& t);
  enum class State : int { INIT = 0, APPEAR = 1, CONTROLLABLE = 2 };
  static constexpr float kAppearSeconds = 0.5f;

  // ---- Designer fields ----
  engine::Ref<EnemyMultiPartsAnimeController> anime_controller;
  int damage_fade = 15;  // steps each tint lasts
  int buff_fade = 90;
  int debuff_fade = 90;
  float dead_speed = 8;      // slide of the death fall, units per step
  float dead_high_max = 50;  // bounce height
  engine::Curve dead_bound;  // one bounce over 0..1
  int dead_bound_frame = 25;
  float fall_speed = 6;  // drop per step while in the air after death

  // Material Default on every part, the default clip, the scale node at zero.
  void Start() override;

  // ---- Overrides of the enemy base ----
  void StartBadStatusPoison() override;
  void EndBadStatusPoison() override;
  void StartBadStatusParalyze() override;
  void EndBadStatusParalyze() override;
  void SetBuff(int group_id) override;
  void OnDamage(BulletObject* bullet) override;
  // The death spin and slide; experience and jewels by the total level,
  // items by the vital level.
  void OnDead() override;
  void updateMaterial() override;
  // INIT: the entrance; APPEAR: nothing; CONTROLLABLE: updateControllable.
  void update() override;
  void updateDead() override;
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

  // The material of the tints that still count.
  void BackToMaterial();

  State GetState() const { return state_; }
  const engine::Material* CurrentMaterial() const { return material_; }
  EnemyMultiPartsAnimeController* AnimeController() const;

 protected:
  void SetMaterial(const engine::Material* material);

  State state_ = State::INIT;
  EnemyTints tints_;
  EnemyDeathFall fall_;
  const engine::Material* material_ = nullptr;
  mutable bool warned_no_animator_ = false;
};

}  // namespace game
