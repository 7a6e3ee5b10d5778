#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/battle/fighters/BattleCharObject.h"

namespace game {

struct MstEnemy;

// The enemy fighter: what the bullets, the hit pass and the battle read of
// every enemy and boss part. Its kinds (the walking and multi-part enemies)
// supply the behaviour through updateEnemy, OnDead and OnStun, and replace
// the bad-status operations and SetBuff.
class EnemyObject : public BattleCharObject {
 public:
  static void Describe(engine::TypeBuilder<EnemyObject>& t);
  enum class EnemyObjectState : int { NONE = 0, APPEAR = 1, CONTROLABLE = 2, STUN = 3, DEAD = 4, END = 5 };
  // Sound of an enemy taking an attack.
  static constexpr int kSoundDamage = 1020;

  // ---- Position slots: the ground point (x, y) with the height high ----
  engine::Vec3 GetPosition() const override;        // (x, y, 0)
  engine::Vec3 GetScale() const override;           // (scaleX, scaleY, 1)
  engine::Vec3 GetGlobalPosition() const override;  // (x, y, 0)
  engine::Vec3 GetHighPosition() const override;    // (0, high, 0)
  engine::Vec3 GetShadowPosition() const override;  // (x, y, 0)

  // ---- States ----
  bool IsAppearState() const override;  // APPEAR
  bool IsActiveState() const override;  // CONTROLABLE
  bool IsDeadState() const override;    // DEAD or END
  bool IsStunState() const override;    // STUN
  void StartBuf(BattleCharBuffDebuff* buf) override;
  void EndBuf(BattleCharBuffDebuff* buf) override;

  // ---- Contact ----
  // Recoveries and buffs (attacktype 2 to 8): unless DEAD or END. Every other
  // row: only when not invincible and CONTROLABLE or STUN.
  bool IsDamagable(const MstAttack& row) const override;
  // The ground point; collision markers are offsets from it.
  engine::Vec3 GetDamagePosition() const override;
  int GetMstId() const override { return mst_id; }
  // Nothing while invincible. Logs the hit for the row's hitInterval; an
  // Attack row takes HP (times the row's stunRate while stunned), shows the
  // number, takes the stun gauge (emptied by forcestun) and plays 1020; an
  // HPDrain row lets its author drain. Then for every row: the poison and
  // paralysis draws, the row's buff group, death at HP 0 or less and the
  // stun at SP 0 or less when the enemy can be stunned.
  void Damage(BulletObject* bullet) override;
  void RecoverHP(BulletObject* bullet) override;
  void RecoverSP(BulletObject* bullet) override;
  void RecoverBadStatus(BulletObject* bullet) override;
  void RecoverALL(BulletObject* bullet) override;
  void RecoverByDrain(BulletObject* bullet) override;
  // No poison damage while invincible.
  void PoisonDamage(float poison_tolerance) override;
  void OnPoisonDead() override { OnDead(); }

  // ---- Hooks for the kinds ----
  // The kind's behaviour within a controllable fixed step; base nothing.
  virtual void updateEnemy() {}
  // Death and stun; the base only changes the state.
  virtual void OnDead();
  virtual void OnStun();
  // Whether the stun gauge can empty into a stun: the buffed SP maximum is above 0.
  virtual bool CanStun() const;

  // The enemy's master row (cached by mst_id), or null.
  const MstEnemy* MstEnemyRow();

  // The controllable fixed step: the kind's updateEnemy, the bad-status clock
  // while active or stunned, then updateHitLog and updateBuff.
  void FixedUpdate() override;

  // ---- State ----
  int mst_id = 0;         // the enemy's master id
  bool isObject = false;  // a field object rather than a counting enemy
  bool invincible = false;
  EnemyObjectState state = EnemyObjectState::NONE;

 private:
  const MstEnemy* mst_enemy_ = nullptr;
  int mst_enemy_id_ = 0;
};

}  // namespace game
