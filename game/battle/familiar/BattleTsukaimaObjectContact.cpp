#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/controls/BattleMagicArrowController.h"
#include "game/battle/controls/BattleMagicMagicController.h"
#include "game/battle/controls/BattleMagicShieldController.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/effects/BattleParticleFactory.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/familiar/BattleTsukaimaUnique.h"
#include "game/battle/familiar/TsukaimaAnimator.h"
#include "game/battle/fighters/BattleCharBuffDebuff.h"
#include "game/battle/fighters/BattleCharBuffDebuffFactory.h"
#include "game/battle/fighters/BattleMasterLookup.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/data/GlobalData.h"
#include "game/data/MenuGameData.h"
#include "game/data/PlayerTelemetryManager.h"
#include "game/data/TsukaimaManager.h"
#include "game/enemies/EnemyFactory.h"
#include "game/enemies/EnemyObject.h"

namespace game {

namespace {
// A recovery that fills the arrow charge to the top whatever its level.
constexpr int kFullArrowCharge = 999999;
using AnimeType = TsukaimaAnimator::TsukaimaAnimeType;

bool IsRecoveryOrBuff(AttackType t) {
  const int v = static_cast<int>(t);
  return v >= static_cast<int>(AttackType::RecoverHP) && v <= static_cast<int>(AttackType::BuffOnly);
}
}  // namespace

// ---- Contact ----

bool BattleTsukaimaObject::IsDamagable(const MstAttack& row) const {
  if (IsRecoveryOrBuff(row.attacktype)) return true;
  if (after_magic_skill_cnt_ < after_magic_skill_muteki_frame) return false;
  // While a battle item of the first player's row runs, attacks cannot reach the familiar.
  const Scene_Battle* scene = Scene_Battle::Instance(world());
  const BattlePlayerController* first = scene ? scene->GetCurrentPlayer() : nullptr;
  const BattleCardControllerParent* cards = first ? first->CardController() : nullptr;
  if (cards != nullptr && cards->AnyItemUsing()) return false;
  return state_ == STATE::CONTROLABLE || state_ == STATE::STUN;
}

void BattleTsukaimaObject::DamageEnding() {
  DamageAnime();
  if (BattleTsukaimaUnique* runner = unique.Get()) runner->OnDamage();
  if (Scene_Battle* scene = Scene_Battle::Instance(world())) scene->Shake(25, 15, true, true);
}

void BattleTsukaimaObject::HitParticles(const MstAttack& row, bool shield_block) {
  BattleParticleFactory* particles = BattleParticleFactory::Instance(world());
  if (particles == nullptr) return;
  // At the x and y of the hit point, on the ground.
  const engine::Vec3 p = GetPosition();
  particles->Create(BattleParticleFactory::GetTypeEffectName(row.type), p.x, p.y, 0);
  if (shield_block) particles->Create(kShieldParticle, p.x, p.y, 0);
}

void BattleTsukaimaObject::Damage(BulletObject* bullet) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return;
  const MstAttack& row = *bullet->MstBullet();
  LogHit(bullet->uniqueID, row.hitInterval);
  if (row.extype == ExtraOptionType::ConstHP) {
    isHPpinch = true;
    HP = engine::TruncToInt(row.exval);
    DamageEnding();
    return;
  }
  if (row.extype == ExtraOptionType::ShieldBreak) {
    isSPpinch = true;
    SP = 0;
    PlayBattleSE(world(), kSoundShieldBreak);
    ShieldBreak();
    Stun();
    if (BattleTsukaimaUnique* runner = unique.Get()) runner->OnStun();
    if (Scene_Battle* scene = Scene_Battle::Instance(world())) scene->Shake(25, 15, true, true);
    return;
  }
  const float poison_tolerance = mst_tsukaima_ ? mst_tsukaima_->poisonTolerance : 0.0f;
  const float paralyze_tolerance = mst_tsukaima_ ? mst_tsukaima_->paralyzeTolerance : 0.0f;
  if (shield) {
    const int amount = CalcDamageShieldTsukaima(bullet);
    SP -= amount;
    isSPpinch = SP <= SPMax / 4;
    PlayBattleSE(world(), kSoundShieldBlock);
    ShowDamageNumber(amount, DamageType::SHIELD);
    HitParticles(row, true);
    if (row.forcestun) SP = 0;
    if (LotPoison(bullet, poison_tolerance)) StartBadStatusPoison();
    if (LotParalyze(bullet, paralyze_tolerance)) StartBadStatusParalyze();
    if (row.buf_group_id != 0) SetBuff(row.buf_group_id);
    if (SP > 0) {
      ++shieldUseCount;
      return;
    }
    SP = 0;
    PlayBattleSE(world(), kSoundShieldBreak);
    ShieldBreak();
    Stun();
    if (BattleTsukaimaUnique* runner = unique.Get()) runner->OnStun();
    return;
  }
  const float rate = state_ == STATE::STUN ? row.stunRate : 1.0f;
  const int d = std::max(0, CalcDamage(bullet, rate));
  HP -= d;
  isHPpinch = HP <= GetHPMax() / 4;
  if (MenuGameData::Instance(world()).IsTutorial && HP < 1) HP = 1;
  auto* enemy = dynamic_cast<EnemyObject*>(bullet->Author());
  if (row.extype == ExtraOptionType::HPDrain && enemy != nullptr) enemy->RecoverByDrain(bullet);
  PlayBattleSE(world(), kSoundDamage);
  ShowDamageNumber(d, GetDamageType(bullet, nullptr));
  HitParticles(row, false);
  totalDamage += d;
  if (LotPoison(bullet, poison_tolerance)) StartBadStatusPoison();
  if (LotParalyze(bullet, paralyze_tolerance)) StartBadStatusParalyze();
  if (row.buf_group_id != 0) SetBuff(row.buf_group_id);
  if (HP < 1) {
    HP = 0;
    Dead();
    if (enemy != nullptr) {
      world().State<GlobalData>().SaveData.battleData.AddDeadEnemy(enemy->mst_id);
      PlayerTelemetryManager::SendGameOverEnemy(world(), enemy->mst_id, enemy->level_vital,
                                                enemy->level_attack, enemy->level_defense);
    }
    if (BattleTsukaimaUnique* runner = unique.Get()) runner->OnDead();
  }
  DamageEnding();
}

void BattleTsukaimaObject::RecoverHP(BulletObject* bullet) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return;
  LogHit(bullet->uniqueID, bullet->MstBullet()->hitInterval);
  const int a = CalcDamage(bullet, 1);
  HP = std::min(HP + a, GetHPMax());
  isHPpinch = HP <= GetHPMax() / 4;
  ShowDamageNumber(a, DamageType::RECOVER);
  TsukaimaAnimator* animator = anime();
  if (!isHPpinch && animator != nullptr && animator->NowType == AnimeType::PinchIdle) BackToIdleMotion();
}

void BattleTsukaimaObject::RecoverByDrain(BulletObject* bullet) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return;
  LogHit(bullet->uniqueID, bullet->MstBullet()->hitInterval);
  const int a = CalcDamageDrain(bullet, 1);
  HP = std::min(HP + a, GetHPMax());
  isHPpinch = HP <= GetHPMax() / 4;
  ShowDamageNumber(a, DamageType::RECOVER);
  TsukaimaAnimator* animator = anime();
  if (!isHPpinch && animator != nullptr && animator->NowType == AnimeType::PinchIdle) BackToIdleMotion();
}

void BattleTsukaimaObject::RecoverSP(BulletObject* bullet) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return;
  LogHit(bullet->uniqueID, bullet->MstBullet()->hitInterval);
  const int a = CalcDamage(bullet, 1);
  // The row's power is a percentage of the SP maximum.
  SP = std::min(SP + engine::TruncToInt(static_cast<float>(a) * static_cast<float>(SPMax) * 0.01f), SPMax);
  isSPpinch = SP <= SPMax / 4;
  if (BattlePlayerController* p = Player())
    if (BattleMagicShieldController* s = p->ShieldController()) s->ForceRecoveryShieldBreak();
}

void BattleTsukaimaObject::RecoverArrow(BulletObject* bullet) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return;
  LogHit(bullet->uniqueID, bullet->MstBullet()->hitInterval);
  const int a = CalcDamage(bullet, 1);
  if (BattlePlayerController* p = Player())
    if (BattleMagicArrowController* arrows = p->ArrowController()) arrows->ChargeAttack(a);
}

void BattleTsukaimaObject::RecoverMagic(BulletObject* bullet) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return;
  LogHit(bullet->uniqueID, bullet->MstBullet()->hitInterval);
  if (BattlePlayerController* p = Player())
    if (BattleMagicMagicController* magic = p->MagicController()) magic->ForceEndCoolTime();
}

void BattleTsukaimaObject::RecoverBadStatus(BulletObject* bullet) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return;
  LogHit(bullet->uniqueID, bullet->MstBullet()->hitInterval);
  EndBadStatusPoison();
  EndBadStatusParalyze();
}

void BattleTsukaimaObject::RecoverALL(BulletObject* bullet) {
  if (bullet != nullptr && bullet->MstBullet() != nullptr)
    LogHit(bullet->uniqueID, bullet->MstBullet()->hitInterval);
  muteki_start_flag_ = true;
  const int a = GetHPMax();
  HP = std::min(HP + a, GetHPMax());
  isHPpinch = HP <= GetHPMax() / 4;
  ShowDamageNumber(a, DamageType::RECOVER);
  SP = std::min(SP + SPMax, SPMax);
  isSPpinch = SP <= SPMax / 4;
  EndBadStatusPoison();
  EndBadStatusParalyze();
  if (BattlePlayerController* p = Player()) {
    if (BattleMagicShieldController* s = p->ShieldController()) s->ForceRecoveryShieldBreak();
    if (BattleMagicArrowController* arrows = p->ArrowController()) arrows->ChargeAttack(kFullArrowCharge);
    if (BattleMagicMagicController* magic = p->MagicController()) magic->ForceEndCoolTime();
  }
  TsukaimaAnimator* animator = anime();
  if (!isHPpinch && animator != nullptr && animator->NowType == AnimeType::PinchIdle) BackToIdleMotion();
}

void BattleTsukaimaObject::ContinueRecoverALL() {
  StartMuteki();
  PlayMotion(static_cast<int>(AnimeType::Idle));
  HP = std::min(HP + GetHPMax(), GetHPMax());
  isHPpinch = HP <= GetHPMax() / 4;
  BattlePlayerController* p = Player();
  BattleMagicShieldController* shield_controller = p ? p->ShieldController() : nullptr;
  if (shield_controller != nullptr) shield_controller->RecoverContinue();
  SP = std::min(SP + SPMax, SPMax);
  isSPpinch = SP <= SPMax / 4;
  EndBadStatusPoison();
  EndBadStatusParalyze();
  if (p != nullptr) {
    if (BattleTsukaimaUnique* runner = unique.Get()) runner->OnContinue();
    if (shield_controller != nullptr) {
      shield_controller->ForceRecoveryShieldBreak();
      shield_controller->Continue();
    }
    if (BattleMagicArrowController* arrows = p->ArrowController()) arrows->ChargeAttack(kFullArrowCharge);
    if (BattleMagicMagicController* magic = p->MagicController()) magic->ForceEndCoolTime();
  }
}

void BattleTsukaimaObject::PoisonDamage(float poison_tolerance) {
  const int amount = CalcPoisonDamage(poison_tolerance);
  isHPpinch = HPMax / 4 >= HP - amount;
  HP -= amount;
  ShowDamageNumber(amount, DamageType::NORMAL);
  if (HP <= 0) {
    HP = 0;
    Dead();
    if (BattleTsukaimaUnique* runner = unique.Get()) runner->OnDead();
  }
  if (BattleTsukaimaUnique* runner = unique.Get()) runner->OnDamage();
  totalDamage += amount;
}

// ---- Bad status ----

void BattleTsukaimaObject::StartBadStatusPoison() {
  BattleCharObject::StartBadStatusPoison();
  if (const EnemyFactory* f = EnemyFactory::Instance(world())) ApplyMaterial(&f->poison_material);
  PlayMotion(static_cast<int>(AnimeType::PinchIdle));
  PlayBattleSE(world(), kSoundPoison);
}

void BattleTsukaimaObject::EndBadStatusPoison() {
  BattleCharObject::EndBadStatusPoison();
  BackToMaterial();
  BackToIdleMotion();
}

void BattleTsukaimaObject::StartBadStatusParalyze() {
  BattleCharObject::StartBadStatusParalyze();
  if (const EnemyFactory* f = EnemyFactory::Instance(world())) ApplyMaterial(&f->paralyze_material);
  PlayMotion(static_cast<int>(AnimeType::PinchIdle));
  PlayBattleSE(world(), kSoundParalyze);
}

void BattleTsukaimaObject::EndBadStatusParalyze() {
  BattleCharObject::EndBadStatusParalyze();
  BackToMaterial();
  BackToIdleMotion();
}

// ---- Buffs ----

void BattleTsukaimaObject::SetBuff(int group_id) {
  BattleCharObject::SetBuff(group_id);
  const EnemyFactory* f = EnemyFactory::Instance(world());
  auto colour = [&](const MstBuffDebuff& row) {
    if (row.type == BuffType::Buff) {
      buff_cnt_ = buff_fade;
      if (f != nullptr) ApplyMaterial(&f->buff_material);
    } else if (row.type == BuffType::Debuff) {
      debuff_cnt_ = debuff_fade;
      if (f != nullptr) ApplyMaterial(&f->debuff_material);
    }
  };
  if (BattleCharBuffDebuffFactory* factory = BattleCharBuffDebuffFactory::Instance(world())) {
    for (const MstBuffDebuff* row : factory->GroupRows(group_id)) colour(*row);
    return;
  }
  for (const MstBuffDebuff& row : BattleMasterLookup::BuffDebuffs(world()))
    if (row.group_id == group_id) colour(row);
}

void BattleTsukaimaObject::RescaleMaxima(BattleCharBuffDebuff* buf, int hp_max_before, int sp_max_before) {
  const MstBuffDebuff* row = buf ? buf->MstBuffDebuffRow() : nullptr;
  if (row == nullptr) return;
  if (row->paramType == BuffParamType::MaxSPValue)
    SP = GetValueFromBeforeAfterRatio(SP, sp_max_before, GetSPMax());
  else if (row->paramType == BuffParamType::MaxHPValue)
    HP = GetValueFromBeforeAfterRatio(HP, hp_max_before, GetHPMax());
}

void BattleTsukaimaObject::StartBuf(BattleCharBuffDebuff* buf) {
  const int hp_max = GetHPMax();
  const int sp_max = GetSPMax();
  BattleCharObject::StartBuf(buf);
  RescaleMaxima(buf, hp_max, sp_max);
}

void BattleTsukaimaObject::EndBuf(BattleCharBuffDebuff* buf) {
  const int hp_max = GetHPMax();
  const int sp_max = GetSPMax();
  BattleCharObject::EndBuf(buf);
  RescaleMaxima(buf, hp_max, sp_max);
}

}  // namespace game
