#pragma once
#include "engine/core/Curve.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTintsAndFall.h"

namespace engine {
struct Material;
}

namespace game {

// What the walking and the multi-part enemies share beyond the enemy base:
// the timed tints of damage, buffs and debuffs over their material, the
// bad-status materials, and the death fall (a spin, a slide and a bounce off
// the field). Each kind shows a material on its own animator (ShowMaterial)
// and starts its fall in OnDead (the drops differ).
class TintedEnemy : public EnemyObject {
 public:
  static void Describe(engine::TypeBuilder<TintedEnemy>& t);

  // ---- Designer fields ----
  int damage_fade = 15;  // steps each tint lasts
  int buff_fade = 90;
  int debuff_fade = 90;
  float dead_speed = 8;      // slide of the death fall, units per step
  float dead_high_max = 50;  // bounce height of the death fall
  engine::Curve dead_bound;  // one bounce over 0..1
  int dead_bound_frame = 25;
  float fall_speed = 6;  // drop per step while in the air after death

  // ---- Overrides of the enemy base ----
  void StartBadStatusPoison() override;
  void EndBadStatusPoison() override;
  void StartBadStatusParalyze() override;
  void EndBadStatusParalyze() override;
  void SetBuff(int group_id) override;
  // The damage tint.
  void OnDamage(BulletObject* bullet) override;
  // The death fall.
  void updateDead() override;

  // The material of the tints that still count.
  void BackToMaterial();
  const engine::Material* CurrentMaterial() const { return material_; }

 protected:
  // Keeps the material and shows it (nothing shown for null).
  void SetMaterial(const engine::Material* material);
  virtual void ShowMaterial(const engine::Material& material) = 0;

  EnemyTints tints_;
  EnemyDeathFall fall_;
  const engine::Material* material_ = nullptr;
};

}  // namespace game
