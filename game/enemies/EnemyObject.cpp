#include "game/enemies/EnemyObject.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/fighters/BattleMasterLookup.h"
#include "game/data/MstBattleRecords.h"
#include "game/frame/sound/Snd.h"

namespace game {

engine::Vec3 EnemyObject::GetPosition() const { return {x, y, 0}; }
engine::Vec3 EnemyObject::GetScale() const { return {scaleX, scaleY, 1}; }
engine::Vec3 EnemyObject::GetGlobalPosition() const { return {x, y, 0}; }
engine::Vec3 EnemyObject::GetHighPosition() const { return {0, high, 0}; }
engine::Vec3 EnemyObject::GetShadowPosition() const { return {x, y, 0}; }

bool EnemyObject::IsAppearState() const { return state == EnemyObjectState::APPEAR; }
bool EnemyObject::IsActiveState() const { return state == EnemyObjectState::CONTROLABLE; }
bool EnemyObject::IsDeadState() const {
  return state == EnemyObjectState::DEAD || state == EnemyObjectState::END;
}
bool EnemyObject::IsStunState() const { return state == EnemyObjectState::STUN; }

void EnemyObject::StartBuf(BattleCharBuffDebuff* buf) { BattleCharObject::StartBuf(buf); }
void EnemyObject::EndBuf(BattleCharBuffDebuff* buf) { BattleCharObject::EndBuf(buf); }

bool EnemyObject::IsDamagable(const MstAttack& row) const {
  const int kind = static_cast<int>(row.attacktype);
  if (kind >= static_cast<int>(AttackType::RecoverHP) && kind <= static_cast<int>(AttackType::BuffOnly))
    return state != EnemyObjectState::DEAD && state != EnemyObjectState::END;
  return !invincible && (state == EnemyObjectState::CONTROLABLE || state == EnemyObjectState::STUN);
}

engine::Vec3 EnemyObject::GetDamagePosition() const { return GetPosition(); }

const MstEnemy* EnemyObject::MstEnemyRow() {
  if (mst_enemy_ == nullptr || mst_enemy_id_ != mst_id) {
    mst_enemy_ = BattleMasterLookup::Enemy(world(), mst_id);
    mst_enemy_id_ = mst_id;
  }
  return mst_enemy_;
}

bool EnemyObject::CanStun() const { return GetSPMax() > 0; }

void EnemyObject::OnDead() { state = EnemyObjectState::DEAD; }
void EnemyObject::OnStun() { state = EnemyObjectState::STUN; }

void EnemyObject::Damage(BulletObject* bullet) {
  if (invincible || bullet == nullptr || bullet->MstBullet() == nullptr) return;
  const MstAttack& row = *bullet->MstBullet();
  LogHit(bullet->uniqueID, row.hitInterval);
  if (row.attacktype == AttackType::Attack) {
    const int damage = CalcDamage(bullet, IsStunState() ? row.stunRate : 1.0f);
    HP -= damage;
    if (row.extype == ExtraOptionType::HPDrain)
      if (BattleCharObject* author = bullet->Author()) author->RecoverByDrain(bullet);
    ShowDamageNumber(damage, GetDamageType(bullet, nullptr));
    SP -= CalcDamageShieldEnemy(bullet);
    if (row.forcestun) SP = 0;
    RefreshPinch();
    Snd::Play(world(), kSoundDamage, Snd::CH::BATTLE_DAMAGE);
  }
  const MstEnemy* mst = MstEnemyRow();
  const float poison_tolerance = mst != nullptr ? mst->poisonTolerance : 0.0f;
  const float paralyze_tolerance = mst != nullptr ? mst->paralyzeTolerance : 0.0f;
  if (LotPoison(bullet, poison_tolerance)) StartBadStatusPoison();
  if (LotParalyze(bullet, paralyze_tolerance)) StartBadStatusParalyze();
  if (row.buf_group_id != 0) SetBuff(row.buf_group_id);
  if (HP <= 0) {
    if (!IsDeadState()) OnDead();
  } else if (SP <= 0 && CanStun() && !IsStunState()) {
    OnStun();
  }
}

void EnemyObject::RecoverHP(BulletObject* bullet) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return;
  LogHit(bullet->uniqueID, bullet->MstBullet()->hitInterval);
  const int amount = CalcDamage(bullet, 1.0f);
  HP = std::min(HP + amount, GetHPMax());
  RefreshPinch();
  ShowDamageNumber(amount, DamageType::RECOVER);
}

void EnemyObject::RecoverSP(BulletObject* bullet) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return;
  LogHit(bullet->uniqueID, bullet->MstBullet()->hitInterval);
  const int percent = CalcDamage(bullet, 1.0f);
  const int amount = engine::TruncToInt(static_cast<float>(percent) * static_cast<float>(SPMax) * 0.01f);
  SP = std::min(SP + amount, SPMax);
  RefreshPinch();
}

void EnemyObject::RecoverBadStatus(BulletObject* bullet) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return;
  LogHit(bullet->uniqueID, bullet->MstBullet()->hitInterval);
  EndBadStatusPoison();
  EndBadStatusParalyze();
}

void EnemyObject::RecoverALL(BulletObject* bullet) {
  if (bullet != nullptr && bullet->MstBullet() != nullptr)
    LogHit(bullet->uniqueID, bullet->MstBullet()->hitInterval);
  const int before = HP;
  HP = GetHPMax();
  ShowDamageNumber(HP - before, DamageType::RECOVER);
  SP = SPMax;
  RefreshPinch();
  EndBadStatusPoison();
  EndBadStatusParalyze();
}

void EnemyObject::RecoverByDrain(BulletObject* bullet) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return;
  LogHit(bullet->uniqueID, bullet->MstBullet()->hitInterval);
  const int amount = CalcDamageDrain(bullet, 1.0f);
  HP = std::min(HP + amount, GetHPMax());
  RefreshPinch();
  ShowDamageNumber(amount, DamageType::RECOVER);
}

void EnemyObject::PoisonDamage(float poison_tolerance) {
  if (invincible) return;
  BattleCharObject::PoisonDamage(poison_tolerance);
}

void EnemyObject::FixedUpdate() {
  if (!IsBattleControlable(world())) return;
  updateEnemy();
  if (state == EnemyObjectState::CONTROLABLE || state == EnemyObjectState::STUN) {
    const MstEnemy* mst = MstEnemyRow();
    UpdateBadStatus(mst != nullptr ? mst->poisonTolerance : 0.0f,
                    mst != nullptr ? mst->paralyzeTolerance : 0.0f);
  }
  updateHitLog();
  updateBuff();
}

void EnemyObject::Describe(engine::TypeBuilder<EnemyObject>& t) { t.Base<BattleObject>(); }

}  // namespace game
