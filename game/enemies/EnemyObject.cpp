#include "game/enemies/EnemyObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/effects/BattleParticleFactory.h"
#include "game/battle/effects/BattleShadow.h"
#include "game/battle/effects/BattleShadowFactory.h"
#include "game/battle/fighters/BattleCharBuffDebuff.h"
#include "game/battle/fighters/BattleMasterLookup.h"
#include "game/battle/pickups/BattleExpOrbFactory.h"
#include "game/battle/pickups/BattleJewelFactory.h"
#include "game/battle/pickups/BattleTreasureBoxFactory.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/BattleEnemyNameFactory.h"
#include "game/enemies/EnemyLifeGaugeBase.h"
#include "game/enemies/EnemyLifeGaugeFactory.h"
#include "game/enemies/EnemyManager.h"
#include "game/frame/sound/Snd.h"

namespace game {

namespace {

engine::Vec3 LocalOf(const engine::Ref<engine::SceneObject>& node) {
  const engine::SceneObject* o = node.Get();
  return o != nullptr ? o->LocalPosition() : engine::Vec3{};
}

void SetLocal(const engine::Ref<engine::SceneObject>& node, engine::Vec3 p) {
  if (engine::SceneObject* o = node.Get()) o->SetLocalPosition(p);
}

engine::Vec3 Sum(engine::Vec3 a, engine::Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

}  // namespace

// ---- Made live ----

void EnemyObject::Init(const MstBattleEnemyTable& row, int create_count, const MstArea* area) {
  engine::World& w = world();
  // 1. The tile and the ground point.
  tileX = nextTileX = row.pos_x;
  tileY = nextTileY = row.pos_y;
  x = static_cast<float>(row.pos_x) * 50.0f;
  y = static_cast<float>(row.pos_y) * 50.0f;
  SetLocal(global_position, {x, y, 0});
  // 2. The master row.
  mst_enemy_ = BattleMasterLookup::Enemy(w, mst_id);
  if (mst_enemy_ == nullptr) {
    w.log().Error("EnemyObject: enemy " + std::to_string(mst_id) + " of object '" + object().Path() +
                  "' has no MstEnemy row; it vanishes");
    initialized_ = true;
    Vanish();
    return;
  }
  if (!global_position || !attack_position || !stun_position || !higher_position || !scale || !rotate)
    w.log().Warning("EnemyObject: the template of enemy " + std::to_string(mst_id) +
                    " lacks some of its six offset nodes; the missing ones count as zero");
  const MstEnemy& e = *mst_enemy_;
  // 3. The offsets.
  SetLocal(stun_position, {});
  high = e.defHigh;
  SetLocal(higher_position, {0, high, 0});
  if (engine::SceneObject* s = scale.Get()) {
    s->SetLocalScale({1, 1, 1});
    s->SetLocalRotation(0);
  }
  // 4-6. Levels, gauges, attack and defence.
  level_attack = row.lv_atk;
  level_defense = row.lv_def;
  level_vital = row.lv_vital;
  level_total = level_attack + level_defense + level_vital;
  HP = HPMax = EnemyManager::GetHP(level_vital, &e);
  SP = SPMax = EnemyManager::GetSP(level_defense, &e);
  isStunable = SPMax != 0;
  patk = EnemyManager::GetPAtk(w, level_attack, &e);
  matk = EnemyManager::GetMAtk(w, level_attack, &e);
  pdef = EnemyManager::GetPDef(w, level_defense, &e);
  mdef = EnemyManager::GetMDef(w, level_defense, &e);
  // 7.
  type1 = e.type1;
  type2 = e.type2;
  species1 = e.species1;
  species2 = e.species2;
  bossType = row.bosstype;
  // 8.
  initHitLog();
  initialized_ = true;
  state = EnemyObjectState::APPEAR;
  area_ = area;
  // 9, 10.
  if (BattleEnemyManager* registry = BattleEnemyManager::Instance(w)) registry->AddEnemy(this);
  if (BattleShadowFactory* shadows = BattleShadowFactory::Instance(w))
    shadow_ = engine::Ref<BattleShadow>(shadows->Create(this, e.shadowtype));
  // 11, 12. The gauge, and the name label of an ordinary enemy.
  if (EnemyLifeGaugeFactory* gauges = EnemyLifeGaugeFactory::Instance(w))
    hp_gauge_ = engine::Ref<EnemyLifeGaugeBase>(gauges->Create(this, bossType != BossType::None));
  if (bossType == BossType::None && is_name_disp)
    if (BattleEnemyNameFactory* names = BattleEnemyNameFactory::Instance(w)) names->Create(this);
  // 13. The first enemy of a row brings the row's music; only an ordinary
  // boss starts it at once, the others when their entrance ends.
  changeBGM = 0;
  if (create_count == 0 && row.bgm > 0) {
    changeBGM = row.bgm;
    if (bossType == BossType::NormalBoss) Snd::Play(w, row.bgm, Snd::CH::BGM, true);
  }
  // 14.
  OnCreated(row, create_count);
}

// ---- Positions ----

engine::Vec3 EnemyObject::GetGlobalPosition() const {
  return global_position ? LocalOf(global_position) : engine::Vec3{x, y, 0};
}
engine::Vec3 EnemyObject::GetHighPosition() const {
  return higher_position ? LocalOf(higher_position) : engine::Vec3{0, high, 0};
}
engine::Vec3 EnemyObject::GetShadowPosition() const {
  return Sum(Sum(GetGlobalPosition(), LocalOf(attack_position)), LocalOf(stun_position));
}
engine::Vec3 EnemyObject::GetPosition() const { return Sum(GetShadowPosition(), {0, kBodyOffset, 0}); }
engine::Vec3 EnemyObject::GetDamagePosition() const { return Sum(GetPosition(), GetHighPosition()); }
engine::Vec3 EnemyObject::GetScale() const {
  const engine::SceneObject* s = scale.Get();
  return s != nullptr ? s->LocalScale() : engine::Vec3{1, 1, 1};
}

// ---- States ----

bool EnemyObject::IsAppearState() const { return state == EnemyObjectState::APPEAR; }
bool EnemyObject::IsActiveState() const {
  return state == EnemyObjectState::CONTROLABLE || state == EnemyObjectState::STUN;
}
bool EnemyObject::IsDeadState() const { return state == EnemyObjectState::DEAD; }
bool EnemyObject::IsStunState() const { return state == EnemyObjectState::STUN; }
bool EnemyObject::IsNotDead() const {
  return state == EnemyObjectState::NONE || state == EnemyObjectState::APPEAR ||
         state == EnemyObjectState::CONTROLABLE || state == EnemyObjectState::STUN;
}
bool EnemyObject::IsEnemyOutOfCanvas() const { return x <= -800 || x >= 800 || y <= -1400 || y >= 1400; }

BattleShadow* EnemyObject::Shadow() const { return shadow_.Get(); }
EnemyLifeGaugeBase* EnemyObject::HPGauge() const { return hp_gauge_.Get(); }

// ---- Buffs ----

int EnemyObject::GetValueFromBeforeAfterRatio(int now, int before, int after) {
  if (before <= 0) return now;
  return engine::TruncToInt(static_cast<float>(after) *
                            (static_cast<float>(now) / static_cast<float>(before)));
}

void EnemyObject::RescaleAfterBuff(const BattleCharBuffDebuff* buf, int h, int s) {
  const MstBuffDebuff* row = buf != nullptr ? buf->MstBuffDebuffRow() : nullptr;
  if (row == nullptr || mst_enemy_ == nullptr) return;
  switch (row->paramType) {
    case BuffParamType::MaxHPValue:
    case BuffParamType::VitalLevel:
      HPMax = EnemyManager::GetHP(GetVitalLevel(), mst_enemy_);
      HP = GetValueFromBeforeAfterRatio(HP, h, GetHPMax());
      if (EnemyLifeGaugeBase* gauge = hp_gauge_.Get()) gauge->OnRecover();
      break;
    case BuffParamType::MaxSPValue:
    case BuffParamType::DefenseLevel:
      SPMax = EnemyManager::GetSP(GetDefenseLevel(), mst_enemy_);
      SP = GetValueFromBeforeAfterRatio(SP, s, GetSPMax());
      break;
    default:
      break;
  }
}

void EnemyObject::StartBuf(BattleCharBuffDebuff* buf) {
  const int h = GetHPMax(), s = GetSPMax();
  BattleCharObject::StartBuf(buf);
  RescaleAfterBuff(buf, h, s);
}

void EnemyObject::EndBuf(BattleCharBuffDebuff* buf) {
  const int h = GetHPMax(), s = GetSPMax();
  BattleCharObject::EndBuf(buf);
  RescaleAfterBuff(buf, h, s);
}

// ---- Contact ----

bool EnemyObject::IsDamagable(const MstAttack& row) const {
  const int kind = static_cast<int>(row.attacktype);
  if (kind >= static_cast<int>(AttackType::RecoverHP) && kind <= static_cast<int>(AttackType::BuffOnly))
    return state != EnemyObjectState::DEAD && state != EnemyObjectState::END;
  return !is_muteki_ && (state == EnemyObjectState::CONTROLABLE || state == EnemyObjectState::STUN);
}

void EnemyObject::Damage(BulletObject* bullet) {
  if (is_muteki_ || bullet == nullptr || bullet->MstBullet() == nullptr) return;
  engine::World& w = world();
  const MstAttack& row = *bullet->MstBullet();
  LogHit(bullet->uniqueID, row.hitInterval);
  if (row.attacktype == AttackType::Attack) {
    const int damage = CalcDamage(bullet, IsStunState() ? row.stunRate : 1.0f);
    HP -= damage;
    isHPpinch = HPMax / 4 >= HP;
    if (row.extype == ExtraOptionType::HPDrain)
      if (BattleCharObject* author = bullet->Author()) author->RecoverByDrain(bullet);
    ShowDamageNumber(damage, GetDamageType(bullet, nullptr));
    if (BattleParticleFactory* particles = BattleParticleFactory::Instance(w))
      particles->CreateHitEffect(*bullet, *this);
    OnDamage(bullet);
    if (EnemyLifeGaugeBase* gauge = hp_gauge_.Get()) gauge->OnDamage();
    const int stun_damage = CalcDamageShieldEnemy(bullet);
    w.log().Info("<color=yellow>shield damage = " + std::to_string(stun_damage) + "</color>");
    SP -= stun_damage;
    if (row.forcestun) SP = 0;
    isSPpinch = SPMax / 4 >= SP;
    Snd::Play(w, kSoundDamage, Snd::CH::BATTLE_DAMAGE);
  }
  const float poison_tolerance = mst_enemy_ != nullptr ? mst_enemy_->poisonTolerance : 0.0f;
  const float paralyze_tolerance = mst_enemy_ != nullptr ? mst_enemy_->paralyzeTolerance : 0.0f;
  if (LotPoison(bullet, poison_tolerance)) StartBadStatusPoison();
  if (LotParalyze(bullet, paralyze_tolerance)) StartBadStatusParalyze();
  if (row.buf_group_id != 0) SetBuff(row.buf_group_id);
  if (HP <= 0) {
    HP = 0;
    Dead();
  } else if (SP <= 0 && isStunable) {
    StunSPInit();
    Stun();
  }
}

void EnemyObject::RecoverHP(BulletObject* bullet) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return;
  LogHit(bullet->uniqueID, bullet->MstBullet()->hitInterval);
  const int amount = CalcDamage(bullet, 1.0f);
  HP = std::min(HP + amount, GetHPMax());
  isHPpinch = GetHPMax() / 4 >= HP;
  ShowDamageNumber(amount, DamageType::RECOVER);
  if (EnemyLifeGaugeBase* gauge = hp_gauge_.Get()) gauge->OnRecover();
}

void EnemyObject::RecoverByDrain(BulletObject* bullet) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return;
  LogHit(bullet->uniqueID, bullet->MstBullet()->hitInterval);
  const int amount = CalcDamageDrain(bullet, 1.0f);
  HP = std::min(HP + amount, GetHPMax());
  isHPpinch = GetHPMax() / 4 >= HP;
  ShowDamageNumber(amount, DamageType::RECOVER);
  if (EnemyLifeGaugeBase* gauge = hp_gauge_.Get()) gauge->OnRecover();
}

void EnemyObject::RecoverSP(BulletObject* bullet) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return;
  LogHit(bullet->uniqueID, bullet->MstBullet()->hitInterval);
  const int percent = CalcDamage(bullet, 1.0f);
  const int amount = engine::TruncToInt(static_cast<float>(percent) * static_cast<float>(SPMax) * 0.01f);
  SP = std::min(SPMax, SP + amount);
  isSPpinch = SPMax / 4 >= SP;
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
  const int max_hp = GetHPMax();
  HP = std::min(HP + max_hp, max_hp);
  isHPpinch = max_hp / 4 >= HP;
  // The full maximum is shown, even when HP was already full.
  ShowDamageNumber(max_hp, DamageType::RECOVER);
  if (EnemyLifeGaugeBase* gauge = hp_gauge_.Get()) gauge->OnRecover();
  SP = std::min(SPMax, SP + SPMax);
  isSPpinch = SPMax / 4 >= SP;
  EndBadStatusPoison();
  EndBadStatusParalyze();
}

void EnemyObject::PoisonDamage(float poison_tolerance) {
  if (is_muteki_) return;
  const int damage = CalcPoisonDamage(poison_tolerance);
  isHPpinch = HPMax / 4 >= HP - damage;
  HP -= damage;
  ShowDamageNumber(damage, DamageType::NORMAL);
  OnDamage(nullptr);
  if (EnemyLifeGaugeBase* gauge = hp_gauge_.Get()) gauge->OnDamage();
  if (HP <= 0) {
    HP = 0;
    Dead();
  }
}

// ---- Life ----

void EnemyObject::Stun() {
  state = EnemyObjectState::STUN;
  stun_count_ = 0;
  PlayBattleSE(world(), kSoundStun);
  OnStun();
}

void EnemyObject::Dead() {
  CloseGauge();
  PlayBattleSE(world(), kSoundDead);
  state = EnemyObjectState::DEAD;
  if (BattleEnemyManager* registry = BattleEnemyManager::Instance(world()))
    registry->CountDeadEnemy(mst_enemy_ != nullptr ? mst_enemy_->mst_id : mst_id);
  OnDead();
}

void EnemyObject::Vanish() {
  state = EnemyObjectState::END;
  CloseGauge();
}

// The gauge hears of the death once and the enemy lets go of it: a later
// Vanish (or a second Dead) must not reach a gauge that has meanwhile been
// recycled to another enemy.
void EnemyObject::CloseGauge() {
  EnemyLifeGaugeBase* gauge = hp_gauge_.Get();
  hp_gauge_.Reset();
  if (gauge != nullptr) gauge->OnDead();
}

int EnemyObject::GetTsukaimaDistance(const BattleCharObject* target) const {
  if (target == nullptr) return 0;
  return std::abs(target->tileX - tileX) + std::abs(target->tileY - tileY);
}

void EnemyObject::DropRewards(int drop_level) {
  engine::World& w = world();
  const engine::Vec3 p = GetPosition();
  const int exp_percent = area_ != nullptr ? area_->exp_percent : 0;
  const int jewel_percent = area_ != nullptr ? area_->jewel_percent : 0;
  // A battle without a pickup factory drops nothing of that kind.
  if (BattleExpOrbFactory* orbs = BattleExpOrbFactory::Instance(w))
    orbs->Create(p, EnemyManager::GetEXP(w, level_total, mst_enemy_, exp_percent));
  if (BattleJewelFactory* jewels = BattleJewelFactory::Instance(w))
    jewels->Create(p, EnemyManager::GetJewel(w, level_total, mst_enemy_, jewel_percent));
  if (MenuGameData::Instance(w).IsTutorial) return;
  BattleTreasureBoxFactory* boxes = BattleTreasureBoxFactory::Instance(w);
  if (boxes == nullptr) return;
  for (int item : EnemyManager::LotteryDropItem(w, drop_level, mst_enemy_)) boxes->Create(p, item);
}

// ---- Hooks: the base does nothing ----

void EnemyObject::OnCreated(const MstBattleEnemyTable&, int) {}
void EnemyObject::OnDamage(BulletObject*) {}
void EnemyObject::OnDead() {}
void EnemyObject::StunSPInit() { SP = SPMax; }
void EnemyObject::updateMaterial() {}
void EnemyObject::update() {}
void EnemyObject::updateDead() {}
void EnemyObject::OnStun() {}
void EnemyObject::OnStunEnd() {}

// ---- The counted step ----

void EnemyObject::StepBadStatus() {
  UpdateBadStatus(mst_enemy_ != nullptr ? mst_enemy_->poisonTolerance : 0.0f,
                  mst_enemy_ != nullptr ? mst_enemy_->paralyzeTolerance : 0.0f);
}

void EnemyObject::StepStunShake() {
  const int c = stun_count_;
  float offset = 0.0f;
  if (c < kStunSteps) {
    constexpr float kDegrees = 3.14159265358979f / 180.0f;
    offset = (2.0f - static_cast<float>(c) / 60.0f) * 0.5f *
             std::sin(35.0f * kDegrees * static_cast<float>(c)) * 30.0f;
  } else {
    state = EnemyObjectState::CONTROLABLE;
    OnStunEnd();
  }
  stun_count_ = c + 1;
  SetLocal(stun_position, {offset, 0, 0});
}

// Only after Init and only while the battle is CONTROLABLE:
//   NONE         material, hit log, buffs
//   APPEAR       update; material, hit log, buffs
//   CONTROLABLE  update; nodes to (x, y) and (0, high); bad status; material, hit log, buffs
//   STUN         stun shake; bad status; material, hit log, buffs
//   DEAD         updateDead; material, hit log, buffs
//   END          unregistered, the shadow ends, the object is destroyed
void EnemyObject::FixedUpdate() {
  if (!initialized_ || !IsBattleControlable(world())) return;
  switch (state) {
    case EnemyObjectState::NONE:
      break;
    case EnemyObjectState::APPEAR:
      update();
      break;
    case EnemyObjectState::CONTROLABLE:
      update();
      SetLocal(global_position, {x, y, 0});
      SetLocal(higher_position, {0, high, 0});
      StepBadStatus();
      break;
    case EnemyObjectState::STUN:
      StepStunShake();
      StepBadStatus();
      break;
    case EnemyObjectState::DEAD:
      updateDead();
      break;
    case EnemyObjectState::END: {
      if (BattleEnemyManager* registry = BattleEnemyManager::Instance(world())) registry->RemoveEnemy(this);
      if (BattleShadow* s = shadow_.Get()) s->End();
      shadow_.Reset();
      world().Destroy(&object());
      initialized_ = false;
      return;
    }
  }
  updateMaterial();
  updateHitLog();
  updateBuff();
}

void EnemyObject::Describe(engine::TypeBuilder<EnemyObject>& t) {
  using T = EnemyObject;
  t.Base<BattleObject>()
      .Field("is_living_count", &T::is_living_count)
      .Field("is_object", &T::is_object)
      .Field("is_name_disp", &T::is_name_disp)
      .Field("global_position", &T::global_position)
      .Field("attack_position", &T::attack_position)
      .Field("stun_position", &T::stun_position)
      .Field("higher_position", &T::higher_position)
      .Field("scale", &T::scale)
      .Field("rotate", &T::rotate)
      .Field("is_returnable", &T::is_returnable)
      .Field("speed_ratio", &T::speed_ratio)
      .Field("bullets", &T::bullets);
}

}  // namespace game
