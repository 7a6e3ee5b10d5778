#include "game/battle/familiar/BattleTsukaimaObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/StepsPerSecond.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/controls/BattleMagicArrowController.h"
#include "game/battle/controls/BattleMagicMagicController.h"
#include "game/battle/controls/BattleMagicShieldController.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/effects/BattleParticleFactory.h"
#include "game/battle/familiar/BattleTsukaimaUnique.h"
#include "game/battle/familiar/TsukaimaAnimator.h"
#include "game/battle/fighters/BattleCharBuffDebuff.h"
#include "game/battle/fighters/BattleCharBuffDebuffFactory.h"
#include "game/battle/fighters/BattleMasterLookup.h"
#include "game/battle/map/BattleMapController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/data/TsukaimaManager.h"
#include "game/enemies/EnemyFactory.h"
#include "game/enemies/EnemyObject.h"
#include "game/frame/PlayerTelemetryManager.h"

namespace game {

namespace {
constexpr float kPi = 3.14159265358979f;
// A recovery that fills the arrow charge to the top whatever its level.
constexpr int kFullArrowCharge = 999999;
using AnimeType = TsukaimaAnimator::TsukaimaAnimeType;

bool IsRecoveryOrBuff(AttackType t) {
  const int v = static_cast<int>(t);
  return v >= static_cast<int>(AttackType::RecoverHP) && v <= static_cast<int>(AttackType::BuffOnly);
}
}  // namespace

// ---- Position slots ----

engine::Vec3 BattleTsukaimaObject::LocalOf(const engine::Ref<engine::SceneObject>& node) const {
  const engine::SceneObject* o = node.Get();
  return o ? o->LocalPosition() : engine::Vec3{};
}

void BattleTsukaimaObject::PlaceNode(const engine::Ref<engine::SceneObject>& node, engine::Vec3 p) {
  if (engine::SceneObject* o = node.Get()) o->SetLocalPosition(p);
}

engine::Vec3 BattleTsukaimaObject::GetPosition() const {
  return LocalOf(global_position) + LocalOf(stun_position) + LocalOf(higher_position) +
         LocalOf(skill_position) + engine::Vec3{0, kHitLift, 0};
}

engine::Vec3 BattleTsukaimaObject::GetGlobalPosition() const { return LocalOf(global_position); }

engine::Vec3 BattleTsukaimaObject::GetHighPosition() const { return LocalOf(higher_position); }

engine::Vec3 BattleTsukaimaObject::GetShadowPosition() const {
  return LocalOf(global_position) + LocalOf(stun_position) + LocalOf(skill_position);
}

bool BattleTsukaimaObject::IsActiveState() const {
  return state_ == STATE::CONTROLABLE || state_ == STATE::STUN;
}

int BattleTsukaimaObject::GetMstId() const { return mst_tsukaima_ ? mst_tsukaima_->mst_id : 0; }

BattlePlayerController* BattleTsukaimaObject::Player() const {
  Scene_Battle* scene = Scene_Battle::Instance(world());
  return scene ? scene->GetPlayerFromTsukaima(this) : nullptr;
}

bool BattleTsukaimaObject::IsMyPlayerChara() const {
  Scene_Battle* scene = Scene_Battle::Instance(world());
  BattlePlayerController* p = scene ? scene->GetCurrentPlayer() : nullptr;
  return p != nullptr && p->TsukaimaObject() == this;
}

int BattleTsukaimaObject::GetValueFromBeforeAfterRatio(int now_value, int before_value, int after_value) {
  if (before_value <= 0) return now_value;  // no ratio to keep
  return engine::TruncToInt(static_cast<float>(after_value) *
                            (static_cast<float>(now_value) / static_cast<float>(before_value)));
}

// ---- Loading ----

TsukaimaAnimator* BattleTsukaimaObject::anime() const { return anime_.Get(); }

void BattleTsukaimaObject::Load(int mst_id, engine::SceneObject* model, LoadFinish finish) {
  mst_tsukaima_ = world().State<MasterTables>().Get<MstTsukaima>(mst_id);
  if (const UserTsukaima* saved = TsukaimaManager::GetUserTsukaima(world(), mst_id)) tsukaima_ = *saved;
  if (model != nullptr) model->SetParent(anime_root.Get());
  TsukaimaAnimator* animator = model ? model->GetComponentInChildren<TsukaimaAnimator>(true) : nullptr;
  if (animator == nullptr && anime_root)
    animator = anime_root->GetComponentInChildren<TsukaimaAnimator>(true);
  anime_.Reset(animator);
  // The collision marker does not depend on the model: a familiar without
  // motions can still be hit.
  collision_objects.clear();
  if (scale) collision_objects.emplace_back(scale.Get());
  if (animator == nullptr) {
    world().log().Warning("BattleTsukaimaObject: the model of familiar " + std::to_string(mst_id) + " ('" +
                          (model ? model->name() : std::string()) +
                          "') has no TsukaimaAnimator; its motions and materials are skipped");
  }
  if (finish) finish();
}

bool BattleTsukaimaObject::Init(int init_tile_x, int init_tile_y) {
  std::optional<UserTsukaima> saved;
  if (MenuGameData::Instance(world()).IsTutorial) {
    saved = UserTsukaima{PlayerEquipmentManager::kTutorialTsukaimaId, 20, 0, 0, 10, 10};
  } else if (mst_tsukaima_ != nullptr) {
    if (const UserTsukaima* found =
            world().State<GlobalData>().SaveData.tsukaimaData.SearchTsukaima(mst_tsukaima_->mst_id))
      saved = *found;
  }
  if (!saved) {
    world().log().Error("BattleTsukaimaObject: familiar " + std::to_string(GetMstId()) +
                        " is not in the save");
    return false;
  }
  tsukaima_ = saved;
  tileX = init_tile_x;
  tileY = init_tile_y;
  x = static_cast<float>(tileX) * BattleMapController::kTileSize;
  y = static_cast<float>(tileY) * BattleMapController::kTileSize;
  SetGroundPosition();
  level_total = saved->level;
  level_attack = saved->level_attack;
  level_defense = saved->level_defense;
  level_vital = saved->level_vital;
  engine::World& w = world();
  const UserTsukaima* t = &*tsukaima_;
  ApplyStats(TsukaimaManager::GetMaxHP(w, t), TsukaimaManager::GetMaxSP(w, t),
             TsukaimaManager::GetMaxPAtk(w, t), TsukaimaManager::GetMaxMAtk(w, t),
             TsukaimaManager::GetMaxPDef(w, t), TsukaimaManager::GetMaxMDef(w, t));
  if (mst_tsukaima_ != nullptr) {
    type1 = mst_tsukaima_->type1;
    type2 = mst_tsukaima_->type2;
    species1 = mst_tsukaima_->species1;
    species2 = mst_tsukaima_->species2;
  }
  initHitLog();
  isPoison = false;
  isParalyze = false;
  return true;
}

void BattleTsukaimaObject::ApplyStats(int hp_max, int sp_max, int phys_attack, int mag_attack, float phys_def,
                                      float mag_def) {
  HP = HPMax = hp_max;
  isHPpinch = false;
  SP = SPMax = sp_max_now_ = sp_max;
  isSPpinch = false;
  patk = phys_attack;
  matk = mag_attack;
  pdef = phys_def;
  mdef = mag_def;
}

void BattleTsukaimaObject::SetGroundPosition() { PlaceNode(global_position, {x, y, 0}); }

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

// ---- Motions and materials ----

void BattleTsukaimaObject::PlayMotion(int type) {
  if (TsukaimaAnimator* animator = anime()) animator->PlayAnimationIndex(type);
}

void BattleTsukaimaObject::ApplyMaterial(const engine::Material* material) {
  TsukaimaAnimator* animator = anime();
  if (animator != nullptr && material != nullptr) animator->SetMaterial(*material);
}

void BattleTsukaimaObject::DamageAnime() {
  TsukaimaAnimator* animator = anime();
  if (animator == nullptr) return;
  animator->PlayAnimation(AnimeType::Damage);
  AnimeType next = AnimeType::Idle;
  if (HP <= 0)
    next = AnimeType::Lose;
  else if (isPoison || isParalyze || isHPpinch || state_ == STATE::STUN)
    next = AnimeType::PinchIdle;
  animator->AddAnimeStack(next);
}

void BattleTsukaimaObject::BackToMaterial() {
  const EnemyFactory* f = EnemyFactory::Instance(world());
  if (f == nullptr) return;
  if (state_ == STATE::APPEAR)
    ApplyMaterial(&f->muteki_material);
  else if (buff_cnt_ > 0)
    ApplyMaterial(&f->buff_material);
  else if (debuff_cnt_ > 0)
    ApplyMaterial(&f->debuff_material);
  else if (isPoison)
    ApplyMaterial(&f->poison_material);
  else if (isParalyze)
    ApplyMaterial(&f->paralyze_material);
  else
    ApplyMaterial(&f->default_material);
}

void BattleTsukaimaObject::BackToIdleMotion() {
  const bool pinch = isHPpinch || isPoison || isParalyze;
  PlayMotion(static_cast<int>(pinch ? AnimeType::PinchIdle : AnimeType::Idle));
}

void BattleTsukaimaObject::StatusColouringStep() {
  if (buff_cnt_ > 0 && --buff_cnt_ == 0) BackToMaterial();
  if (debuff_cnt_ > 0) {
    if (--debuff_cnt_ == 0) BackToMaterial();
    return;
  }
  if (!isPoison && !isParalyze) return;
  TsukaimaAnimator* animator = anime();
  const EnemyFactory* f = EnemyFactory::Instance(world());
  if (animator == nullptr || f == nullptr) return;
  const int count = isPoison ? badStatusCntPoison : badStatusCntParalyze;
  animator->SetMaterialFloat(EnemyFactory::kBadStatusGlowProperty, f->GetBadStatusFade(count));
}

// ---- State changes ----

void BattleTsukaimaObject::SetState(STATE state) {
  if (state_ == STATE::STUN && state != STATE::STUN) {
    stun_count_ = 0;
    PlaceNode(stun_position, {0, 0, 0});
  }
  state_ = state;
}

void BattleTsukaimaObject::Dead() {
  SetState(STATE::DEAD);
  if (Scene_Battle* scene = Scene_Battle::Instance(world())) scene->OnGameOver();
}

void BattleTsukaimaObject::ShieldBreak() {
  if (Scene_Battle* scene = Scene_Battle::Instance(world())) scene->ShieldBreak();
}

void BattleTsukaimaObject::Stun() {
  SetState(STATE::STUN);
  stun_count_ = 0;
  PlayMotion(static_cast<int>(AnimeType::PinchIdle));
}

void BattleTsukaimaObject::StartMuteki() {
  SetState(STATE::APPEAR);
  muteki_cnt_ = 0;
  if (const EnemyFactory* f = EnemyFactory::Instance(world())) ApplyMaterial(&f->muteki_material);
}

void BattleTsukaimaObject::EndMuteki() {
  muteki_cnt_ = 0;
  SetState(STATE::CONTROLABLE);
  BackToMaterial();
}

void BattleTsukaimaObject::StartMagic() {
  after_magic_skill_cnt_ = 0;
  SetState(STATE::MAGIC);
}

void BattleTsukaimaObject::EndMagic() {
  SetState(STATE::CONTROLABLE);
  BackToIdleMotion();
  BackToMaterial();
}

void BattleTsukaimaObject::StartSkill(int skill_battleitem_id, OnFinishSkill on_finish) {
  if (state_ != STATE::CONTROLABLE) {
    if (on_finish) on_finish();
    return;
  }
  SetState(STATE::SKILL);
  on_finish_skill_ = std::move(on_finish);
  after_magic_skill_cnt_ = 0;
  Scene_Battle* scene = Scene_Battle::Instance(world());
  if (engine::SceneObject* panel = scene ? scene->SkillInfoObject() : nullptr) panel->SetActive(true);
  if (BattleTsukaimaUnique* runner = unique.Get())
    runner->StartSkill(skill_battleitem_id);
  else
    EndSkill();
}

void BattleTsukaimaObject::EndSkill() {
  if (on_finish_skill_) {
    auto finish = std::move(on_finish_skill_);
    on_finish_skill_ = nullptr;
    finish();
  }
  skillX = skillY = 0;
  PlaceNode(skill_position, {0, 0, 0});
  BackToIdleMotion();
  BackToMaterial();
  SetState(STATE::CONTROLABLE);
  Scene_Battle* scene = Scene_Battle::Instance(world());
  if (engine::SceneObject* panel = scene ? scene->SkillInfoObject() : nullptr) panel->SetActive(false);
}

void BattleTsukaimaObject::FixedUpdate() {
  if (!Scene_Battle::IsControlable(world())) return;
  const float poison_tolerance = mst_tsukaima_ ? mst_tsukaima_->poisonTolerance : 0.0f;
  const float paralyze_tolerance = mst_tsukaima_ ? mst_tsukaima_->paralyzeTolerance : 0.0f;
  switch (state_) {
    case STATE::INIT:
      SetState(STATE::CONTROLABLE);
      break;
    case STATE::APPEAR:
      if (muteki_cnt_ < muteki_frame) {
        ++muteki_cnt_;
      } else {
        muteki_cnt_ = 0;
        SetState(STATE::CONTROLABLE);
        BackToMaterial();
      }
      break;
    case STATE::CONTROLABLE:
      if (after_magic_skill_cnt_ < after_magic_skill_muteki_frame) ++after_magic_skill_cnt_;
      if (muteki_start_flag_) {
        muteki_start_flag_ = false;
        StartMuteki();
      }
      UpdateBadStatus(poison_tolerance, paralyze_tolerance);
      break;
    case STATE::STUN: {
      const int c = stun_count_;
      if (c < kStunFrames) {
        // An oscillation of 35 degrees a step whose amplitude falls linearly
        // from 20 to 0 over the stun.
        const float offset = (2.0f - static_cast<float>(c) / static_cast<float>(kStepsPerSecond)) * 0.5f *
                             std::sin(static_cast<float>(c) * 35.0f * kPi / 180.0f) * 20.0f;
        ++stun_count_;
        PlaceNode(stun_position, {offset, 0, 0});
      } else {
        // Leaving STUN puts the offset and the count back to 0.
        SetState(STATE::CONTROLABLE);
        BackToIdleMotion();
      }
      UpdateBadStatus(poison_tolerance, paralyze_tolerance);
      break;
    }
    case STATE::SKILL:
      if (BattleTsukaimaUnique* runner = unique.Get()) runner->UpdateSkill();
      PlaceNode(skill_position, {skillX, skillY, 0});
      break;
    case STATE::MAGIC:
    case STATE::DEAD:
      break;
  }
  StatusColouringStep();
  updateHitLog();
  updateBuff();
}

void BattleTsukaimaObject::Describe(engine::TypeBuilder<BattleTsukaimaObject>& t) {
  using T = BattleTsukaimaObject;
  t.Base<BattleObject>()
      .Field("global_position", &T::global_position)
      .Field("higher_position", &T::higher_position)
      .Field("adjust_position", &T::adjust_position)
      .Field("stun_position", &T::stun_position)
      .Field("skill_position", &T::skill_position)
      .Field("scale", &T::scale)
      .Field("rotate", &T::rotate)
      .Field("anime_root", &T::anime_root)
      .Field("unique", &T::unique)
      .Field("buff_fade", &T::buff_fade)
      .Field("debuff_fade", &T::debuff_fade)
      .Field("muteki_frame", &T::muteki_frame)
      .Field("muteki_lamp_frame", &T::muteki_lamp_frame)
      .Field("after_magic_skill_muteki_frame", &T::after_magic_skill_muteki_frame);
}

}  // namespace game
