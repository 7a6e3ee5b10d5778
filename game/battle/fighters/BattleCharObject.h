#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/data/MstTypes.h"

namespace game {

struct MstAttack;
class BulletObject;
class BattleCharBuffDebuff;

// The tag a shown number carries.
enum class DamageType : int { NORMAL = 0, WEAK = 1, RESIST = 2, RECOVER = 3, SHIELD = 4 };

// One bullet that may not hit a fighter again yet.
struct HitLog {
  std::int64_t uniqueID = 0;  // the id of the bullet that hit
  int frame = 0;              // fixed steps left before that id may hit again
};

// The fighter base shared by the familiar and every enemy: levels, HP and SP
// with their maxima, attack and defence, two elements and two species, the
// bad status, the raised shield, the hit log and the active buffs. Every stat
// is answered through the buffs. The damage, recovery and bad-status formulas
// live here too; they are called on the fighter that is hit, with the bullet
// that hits it (its author is the attacker). All their arithmetic is in
// 32-bit floats; reals become ints by truncation toward zero.
class BattleCharObject : public BattleObject {
 public:
  static constexpr int POISON_RECOVER_FRAME = 900;
  static constexpr int POISON_DAMAGE_INTERVAL = 30;
  static constexpr float POISON_DAMAGE_MIN = 0.05f;
  static constexpr float POISON_DAMAGE_MAX = 0.6f;
  static constexpr int PARALYZE_RECOVER_MIN = 120;
  static constexpr int PARALYZE_RECOVER_MAX = 1200;
  // Buff and debuff start sounds.
  static constexpr int kSoundBuff = 1119;
  static constexpr int kSoundDebuff = 1120;

  // ---- Bad status (replaced by the familiar and the enemy kinds) ----
  virtual void StartBadStatusPoison();    // isPoison on, counter 0
  virtual void EndBadStatusPoison();      // isPoison off
  virtual void StartBadStatusParalyze();  // isParalyze on, counter 0
  virtual void EndBadStatusParalyze();    // isParalyze off

  // ---- State questions (the base answers false) ----
  virtual bool IsAppearState() const;
  virtual bool IsActiveState() const;
  virtual bool IsDeadState() const;
  virtual bool IsStunState() const;

  // Applies every row of a buff group: buffs of that group already in the
  // list end first (a group never stacks with itself), then the group starts
  // through the buff factory. Kinds call this base first, then flash.
  virtual void SetBuff(int group_id);

  // ---- What a bullet does on contact (called by the bullet manager's hit
  // pass and by the kinds themselves; the base does nothing) ----
  // Whether a bullet of this row may touch the fighter now; base false.
  virtual bool IsDamagable(const MstAttack& row) const;
  // The point to which each collision marker's offset is added for the hit
  // test; the base answers GetPosition.
  virtual engine::Vec3 GetDamagePosition() const;
  // The master id an attack's targetMstId is compared with; base 0.
  virtual int GetMstId() const;
  virtual void Damage(BulletObject* bullet);
  virtual void RecoverHP(BulletObject* bullet);
  virtual void RecoverSP(BulletObject* bullet);
  virtual void RecoverArrow(BulletObject* bullet);
  virtual void RecoverMagic(BulletObject* bullet);
  virtual void RecoverBadStatus(BulletObject* bullet);
  // bullet may be null (a recovery that no bullet brought).
  virtual void RecoverALL(BulletObject* bullet);
  // Called on the author of an HPDrain bullet that hit.
  virtual void RecoverByDrain(BulletObject* bullet);

  // ---- Stats through the buffs ----
  virtual int GetVitalLevel() const;
  virtual int GetAttackLevel() const;
  virtual int GetDefenseLevel() const;
  virtual int GetHPMax() const;
  virtual int GetSPMax() const;
  virtual int GetPhAttack() const;
  virtual int GetMgAttack() const;
  virtual int GetPhDefense() const;
  virtual int GetMgDefense() const;
  virtual float GetAntiPoison(float regist) const;
  virtual float GetAntiParalyze(float regist) const;
  virtual float GetMagicCoolTimeRatio(float ratio) const;
  virtual float GetShieldCoolTimeRatio(float ratio) const;
  virtual float GetFindRatio(float ratio) const;
  virtual float GetSpeedRatio(float ratio) const;
  virtual float GetArrowChargeTime(float ratio) const;

  // Adds a started buff to / removes it from the active list.
  virtual void StartBuf(BattleCharBuffDebuff* buf);
  virtual void EndBuf(BattleCharBuffDebuff* buf);

  // All Add buffs of that parameter are added to base_value, the sum is
  // clamped at 0 from below, then every Multiply buff multiplies it, whatever
  // order the buffs started in.
  float GetBufValue(float base_value, BuffParamType type) const;
  // GetVitalLevel + GetAttackLevel + GetDefenseLevel.
  int GetTotalLevel() const;

  // ---- Hit log ----
  // Appends an entry (an id already logged is appended again).
  void LogHit(std::int64_t bullet_unique_id, int next_frame);
  bool IsAlreadyHit(std::int64_t bullet_unique_id) const;
  // Once per fixed step: every entry counts down by 1; entries at 0 or less go.
  void updateHitLog();
  void initHitLog();
  const std::vector<HitLog>& HitLogs() const { return hit_logs_; }

  // ---- Buffs ----
  // Per-step clean-up, only while IsActiveState: every ended buff of the list
  // is returned to the factory (and so leaves the list).
  void updateBuff();
  // The active buffs in the order they started (entries may be empty after
  // the scene has destroyed a buff object).
  const std::vector<engine::Ref<BattleCharBuffDebuff>>& BuffDebuffList() const { return buff_debuff_list_; }

  // ---- Damage, recovery and bad status ----
  // HP damage of an attack, also the amount of HP, SP or arrow recovery.
  // 0 without a bullet.
  int CalcDamage(const BulletObject* bullet, float damage_rate);
  // Damage to an enemy's stun gauge (phstun / mgstun, no extype cases).
  int CalcDamageShieldEnemy(const BulletObject* bullet);
  // Damage to the familiar's shield gauge while its shield is raised.
  int CalcDamageShieldTsukaima(const BulletObject* bullet);
  // HP this fighter (the author of an HPDrain bullet) recovers.
  int CalcDamageDrain(const BulletObject* bullet, float damage_rate);
  // WEAK at a product of ratios of 1.25 or more, else RESIST at 0.75 or
  // less, else NORMAL. shield_row may be null.
  DamageType GetDamageType(const BulletObject* bullet, const MstAttack* shield_row) const;
  // Element and species multipliers from the master tables; 1 without a row
  // or for an attack element outside Sword..Ice.
  static float GetTypeRatio(engine::World& world, ElementType target, ElementType bullet);
  static float GetSpeciesRatio(engine::World& world, SpeciesType target, ElementType bullet);
  // spvalue when the species equals the row's sptype, else 1.
  static float GetSPSpeciesRatio(SpeciesType target, const MstAttack& row);
  // The element buff of the attack element over base ratio.
  float GetTypeBuff(float ratio, ElementType bullet) const;
  // Draws whether the bad status starts (regist: the raw tolerance).
  bool LotPoison(const BulletObject* bullet, float regist);
  bool LotParalyze(const BulletObject* bullet, float regist);
  // Durations in fixed steps.
  int GetFrameRecoveryPoison(float regist) const;
  int GetFrameRecoveryParalyze(float regist) const;
  // The HP one poison tick takes (at least 1).
  int CalcPoisonDamage(float poison_tolerance) const;

  // The bad-status clock: the fighter kinds run it once per fixed step while
  // active or stunned, with their raw tolerances. Poison ticks at counts 0,
  // 30, ..., 900 (PoisonDamage), then ends; paralysis ends when its counter
  // reaches its duration.
  void UpdateBadStatus(float poison_tolerance, float paralyze_tolerance);
  // One poison tick: HP loss, isHPpinch, a NORMAL number, and OnPoisonDead
  // at HP 0 or less. Kinds that cannot take poison damage now (an invincible
  // enemy) replace it.
  virtual void PoisonDamage(float poison_tolerance);
  // The kind's death after a poison tick took the last HP; the base does nothing.
  virtual void OnPoisonDead();

  // Shows a number at this fighter's position (nothing without a number factory).
  void ShowDamageNumber(int value, DamageType type);
  // isHPpinch / isSPpinch from the current gauges (a quarter, integer division).
  void RefreshPinch();

  // ---- State ----
  int level_total = 0;  // the three levels before buffs, stored by the kind at its start
  int level_attack = 0;
  int level_defense = 0;
  int level_vital = 0;
  int HP = 0;
  int HPMax = 0;
  bool isHPpinch = false;
  int SP = 0;  // an enemy's stun gauge; the familiar's shield gauge
  int SPMax = 0;
  bool isSPpinch = false;
  int patk = 0;
  int matk = 0;
  float pdef = 0;
  float mdef = 0;
  int tileX = 0;
  int tileY = 0;
  ElementType type1 = ElementType::None;
  ElementType type2 = ElementType::None;
  SpeciesType species1 = SpeciesType::None;
  SpeciesType species2 = SpeciesType::None;
  bool isPoison = false;
  bool isParalyze = false;
  int badStatusCntPoison = 0;
  int badStatusCntParalyze = 0;
  // The shield bullet this fighter holds raised, or none.
  engine::Ref<BulletObject> shield;

 protected:
  // The multiplier K without the special species factors: element ratios of
  // both elements, the element buff and species ratios of both species.
  float TypeProduct(ElementType bullet) const;
  // Steps 2 to 8 of the damage rule from the physical and magical bases P, M
  // (already times damage_ratio or otherwise chosen by the caller).
  int FinishDamage(const BulletObject& bullet, float p, float m, float damage_rate, float shield_factor_p,
                   float shield_factor_m, float extra_ratio);
  // The spread and the floor.
  int SpreadAndFloor(const MstAttack& row, int d);

  std::vector<HitLog> hit_logs_;
  std::vector<engine::Ref<BattleCharBuffDebuff>> buff_debuff_list_;
  std::vector<BattleCharBuffDebuff*> ended_scratch_;  // reused by updateBuff
};

}  // namespace game
