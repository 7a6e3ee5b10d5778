/*
 * Holds the rules that fighters share: buffed stats, damage formulas, status effects and the log
 * of bullets that have already hit. Stat getters pass a base value through GetBufValue, which
 * reads the list that buff objects enter and leave through StartBuf and EndBuf. The damage
 * formulas choose their starting powers and mostly meet in FinishDamage, which applies the
 * author's level and attack, this fighter's defence and the element and species factors.
 * SpreadAndFloor then adds the random spread. The state checks and contact methods are neutral
 * defaults for derived fighters to override.
 */
#include "game/battle/fighters/BattleCharObject.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/effects/DamageNumericFactory.h"
#include "game/battle/fighters/BattleCharBuffDebuff.h"
#include "game/battle/fighters/BattleCharBuffDebuffFactory.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/SpeciesDamageManager.h"
#include "game/data/TypeDamageManager.h"

namespace game {

namespace {

// The inputs of the damage rule that come from the bullet's author: the level
// factor L and the two attacks. Without an author L is 1 and both attacks 0.
struct AuthorFactors {
  float level = 1.0f;
  float ph_attack = 0.0f;
  float mg_attack = 0.0f;
};

AuthorFactors FactorsOf(const BattleCharObject* author) {
  AuthorFactors f;
  if (author == nullptr) return f;
  // Attack level 20 gives a factor of 1.5. Level and attacks are the author's buffed values at the
  // moment of the calculation, not those from when the bullet was fired.
  f.level = 1.0f + 0.025f * static_cast<float>(author->GetAttackLevel());
  f.ph_attack = static_cast<float>(author->GetPhAttack());
  f.mg_attack = static_cast<float>(author->GetMgAttack());
  return f;
}

}  // namespace

// ---- Bad status ----

void BattleCharObject::StartBadStatusPoison() {
  isPoison = true;
  // Count 0 makes the next UpdateBadStatus deal poison damage at once; poisoning an already
  // poisoned fighter restarts the count.
  badStatusCntPoison = 0;
}
void BattleCharObject::EndBadStatusPoison() { isPoison = false; }
void BattleCharObject::StartBadStatusParalyze() {
  isParalyze = true;
  badStatusCntParalyze = 0;
}
void BattleCharObject::EndBadStatusParalyze() { isParalyze = false; }

bool BattleCharObject::IsAppearState() const { return false; }
// While this stays false, updateBuff removes nothing and the fighter's buffs do not count, so a
// fighter that uses timed buffs must override it.
bool BattleCharObject::IsActiveState() const { return false; }
bool BattleCharObject::IsDeadState() const { return false; }
bool BattleCharObject::IsStunState() const { return false; }

// ---- Contact: the base does nothing ----

bool BattleCharObject::IsDamagable(const MstAttack&) const { return false; }
engine::Vec3 BattleCharObject::GetDamagePosition() const { return GetPosition(); }
int BattleCharObject::GetMstId() const { return 0; }
void BattleCharObject::Damage(BulletObject*) {}
void BattleCharObject::RecoverHP(BulletObject*) {}
void BattleCharObject::RecoverSP(BulletObject*) {}
void BattleCharObject::RecoverArrow(BulletObject*) {}
void BattleCharObject::RecoverMagic(BulletObject*) {}
void BattleCharObject::RecoverBadStatus(BulletObject*) {}
void BattleCharObject::RecoverALL(BulletObject*) {}
void BattleCharObject::RecoverByDrain(BulletObject*) {}

// ---- Buffs ----

void BattleCharObject::SetBuff(int group_id) {
  // A group never stacks with itself: every buff of the group ends first,
  // whatever its state, so applying it again restarts it.
  std::vector<BattleCharBuffDebuff*> same_group;
  // The matches are collected before any is ended, because End calls EndBuf, which erases from
  // this list.
  for (const auto& ref : buff_debuff_list_) {
    BattleCharBuffDebuff* buf = ref.Get();
    if (buf != nullptr && buf->MstBuffDebuffRow() != nullptr && buf->MstBuffDebuffRow()->group_id == group_id)
      same_group.push_back(buf);
  }
  for (BattleCharBuffDebuff* buf : same_group) buf->End();
  // The objects ended just above are already back with the factory, so Create may reuse them for
  // the new rows. Without a factory the old buffs still end and none replace them.
  if (BattleCharBuffDebuffFactory* factory = BattleCharBuffDebuffFactory::Instance(world()))
    factory->Create(group_id, this);
}

void BattleCharObject::StartBuf(BattleCharBuffDebuff* buf) {
  if (buf != nullptr) buff_debuff_list_.emplace_back(buf);
}

void BattleCharObject::EndBuf(BattleCharBuffDebuff* buf) {
  auto it = std::find_if(buff_debuff_list_.begin(), buff_debuff_list_.end(),
                         [buf](const engine::Ref<BattleCharBuffDebuff>& r) { return r.Get() == buf; });
  // Erasing a buff that is not in the list does nothing.
  if (it != buff_debuff_list_.end()) buff_debuff_list_.erase(it);
}

void BattleCharObject::updateBuff() {
  // An inactive fighter keeps its ended buffs, and their effect on its stats, until it is active
  // again.
  if (!IsActiveState()) return;
  // Buff objects destroyed with their scene leave empty entries behind.
  std::erase_if(buff_debuff_list_,
                [](const engine::Ref<BattleCharBuffDebuff>& r) { return r.Get() == nullptr; });
  // Collected first: End removes the buff from the list being walked.
  ended_scratch_.clear();
  // No null check is needed here because the dead references were removed just before.
  for (const auto& ref : buff_debuff_list_)
    if (ref.Get()->state() == BattleCharBuffDebuff::State::End) ended_scratch_.push_back(ref.Get());
  for (BattleCharBuffDebuff* buf : ended_scratch_) buf->End();
  ended_scratch_.clear();
}

// All additions come before all multiplications, so the order in which buffs were applied does not
// matter. A base of 100 with +20, -10 and a factor of 1.5 gives 110 and then 165. The sum is
// raised to 0 before multiplying, so 50 with -80 stays 0 under any factor. A buff marked End still
// counts until updateBuff removes it.
float BattleCharObject::GetBufValue(float base_value, BuffParamType type) const {
  float value = base_value;
  for (const auto& ref : buff_debuff_list_) {
    const BattleCharBuffDebuff* buf = ref.Get();
    if (buf == nullptr) continue;
    const MstBuffDebuff* row = buf->MstBuffDebuffRow();
    if (row != nullptr && row->calcType == BuffCalcType::Add && row->paramType == type)
      value += row->efficient;
  }
  if (value < 0.0f) value = 0.0f;
  for (const auto& ref : buff_debuff_list_) {
    const BattleCharBuffDebuff* buf = ref.Get();
    if (buf == nullptr) continue;
    const MstBuffDebuff* row = buf->MstBuffDebuffRow();
    if (row != nullptr && row->calcType == BuffCalcType::Multiply && row->paramType == type)
      value *= row->efficient;
  }
  return value;
}

int BattleCharObject::GetVitalLevel() const {
  // The fraction is cut off after buffing: level 10 with a factor of 1.25 gives 12, not 12.5. The
  // other integer getters do the same.
  return engine::TruncToInt(GetBufValue(static_cast<float>(level_vital), BuffParamType::VitalLevel));
}
int BattleCharObject::GetAttackLevel() const {
  return engine::TruncToInt(GetBufValue(static_cast<float>(level_attack), BuffParamType::AttackLevel));
}
int BattleCharObject::GetDefenseLevel() const {
  return engine::TruncToInt(GetBufValue(static_cast<float>(level_defense), BuffParamType::DefenseLevel));
}
int BattleCharObject::GetHPMax() const {
  return engine::TruncToInt(GetBufValue(static_cast<float>(HPMax), BuffParamType::MaxHPValue));
}
int BattleCharObject::GetSPMax() const {
  return engine::TruncToInt(GetBufValue(static_cast<float>(SPMax), BuffParamType::MaxSPValue));
}
int BattleCharObject::GetPhAttack() const {
  return engine::TruncToInt(GetBufValue(static_cast<float>(patk), BuffParamType::PhAttackValue));
}
int BattleCharObject::GetMgAttack() const {
  return engine::TruncToInt(GetBufValue(static_cast<float>(matk), BuffParamType::MgAttackValue));
}
int BattleCharObject::GetPhDefense() const {
  return engine::TruncToInt(GetBufValue(pdef, BuffParamType::PhDefenseValue));
}
int BattleCharObject::GetMgDefense() const {
  return engine::TruncToInt(GetBufValue(mdef, BuffParamType::MgDefenseValue));
}
float BattleCharObject::GetAntiPoison(float regist) const {
  // The base comes from the caller, not from a field, and the result keeps its fraction.
  return GetBufValue(regist, BuffParamType::AntiPoison);
}
float BattleCharObject::GetAntiParalyze(float regist) const {
  return GetBufValue(regist, BuffParamType::AntiParalyze);
}
float BattleCharObject::GetMagicCoolTimeRatio(float ratio) const {
  return GetBufValue(ratio, BuffParamType::MagicCoolTime);
}
float BattleCharObject::GetShieldCoolTimeRatio(float ratio) const {
  return GetBufValue(ratio, BuffParamType::ShieldCoolTime);
}
float BattleCharObject::GetFindRatio(float ratio) const { return GetBufValue(ratio, BuffParamType::Find); }
float BattleCharObject::GetSpeedRatio(float ratio) const { return GetBufValue(ratio, BuffParamType::Speed); }
float BattleCharObject::GetArrowChargeTime(float ratio) const {
  return GetBufValue(ratio, BuffParamType::ArrowChargeTime);
}

// Each level is cut to an integer before the sum: three levels of 12.5 give 36, not 37.
int BattleCharObject::GetTotalLevel() const { return GetVitalLevel() + GetAttackLevel() + GetDefenseLevel(); }

// ---- Hit log ----

void BattleCharObject::LogHit(std::int64_t bullet_unique_id, int next_frame) {
  // The count is in calls of updateHitLog: an entry logged with 3 is gone after the third call,
  // and the same bullet can then hit again.
  hit_logs_.push_back({bullet_unique_id, next_frame});
}

// An entry blocks as long as it is in the list, so even one logged with 0 blocks until the next
// updateHitLog.
bool BattleCharObject::IsAlreadyHit(std::int64_t bullet_unique_id) const {
  for (const HitLog& log : hit_logs_)
    if (log.uniqueID == bullet_unique_id) return true;
  return false;
}

void BattleCharObject::updateHitLog() {
  for (HitLog& log : hit_logs_) --log.frame;
  std::erase_if(hit_logs_, [](const HitLog& log) { return log.frame <= 0; });
}

void BattleCharObject::initHitLog() { hit_logs_.clear(); }

// ---- Shared factors ----

float BattleCharObject::GetTypeRatio(engine::World& world, ElementType target, ElementType bullet) {
  const MstTypeDamage* row = TypeDamageManager::GetTypeDamage(world, target);
  // A missing row counts as neutral, so it leaves the damage product unchanged.
  return row == nullptr ? 1.0f : TypeDamageManager::Column(*row, bullet);
}

float BattleCharObject::GetSpeciesRatio(engine::World& world, SpeciesType target, ElementType bullet) {
  const MstSpeciesDamage* row = SpeciesDamageManager::GetSpeciesDamage(world, target);
  return row == nullptr ? 1.0f : TypeDamageManager::Column(*row, bullet);
}

float BattleCharObject::GetSPSpeciesRatio(SpeciesType target, const MstAttack& row) {
  // Plain equality: a row whose sptype is None applies to every None slot.
  return target == row.sptype ? row.spvalue : 1.0f;
}

float BattleCharObject::GetTypeBuff(float ratio, ElementType bullet) const {
  // The element's number serves as an offset from TypeNone, so BuffParamType must list its element
  // entries in the same order as ElementType. An element outside None to Ice gets the ratio back
  // without buffs.
  const int b = static_cast<int>(bullet);
  if (b < static_cast<int>(ElementType::None) || b > static_cast<int>(ElementType::Ice)) return ratio;
  return GetBufValue(ratio, static_cast<BuffParamType>(static_cast<int>(BuffParamType::TypeNone) + b));
}

float BattleCharObject::TypeProduct(ElementType b) const {
  engine::World& w = world();
  // Both element slots and both species slots multiply: 1.5 for one and 0.5 for another give 0.75
  // when the rest are 1.
  float t = GetTypeRatio(w, type1, b);
  t *= GetTypeRatio(w, type2, b);
  t *= GetTypeBuff(1.0f, b);
  t *= GetSpeciesRatio(w, species1, b);
  t *= GetSpeciesRatio(w, species2, b);
  return t;
}

int BattleCharObject::SpreadAndFloor(const MstAttack& row, int d) {
  const float center = static_cast<float>(d);
  // randomRatio is the full width of the spread in damage points, not a share of the damage: with
  // 20, a damage of 100 is drawn between 90 and 110.
  const float half = row.randomRatio / 2.0f;
  const int spread = engine::TruncToInt(world().random().Range(center - half, center + half));
  // The floor is applied after the spread, so a hit reduced to 0 by defence still deals the row's
  // lowest value.
  return std::max(spread, row.lowest);
}

// The caller must have checked that the bullet has a row. For a physical power of 100, attack
// level 20 gives 150, a defence of 100 takes off 20 to leave 130, and an attack of 40 turns that
// into 40 x 130 x 0.025 = 130. Element and species factors of 1.5 in all then give about 195
// before the spread.
int BattleCharObject::FinishDamage(const BulletObject& bullet, float p, float m, float damage_rate,
                                   float shield_factor_p, float shield_factor_m, float extra_ratio) {
  const MstAttack& row = *bullet.MstBullet();
  const AuthorFactors a = FactorsOf(bullet.Author());
  if (!row.ignorephatk) p *= a.level;
  if (!row.ignoremgatk) m *= a.level;
  // Stopping at 0 keeps a strong defence from making this part negative.
  if (!row.ignorephdef) p = std::max(0.0f, p - 0.2f * static_cast<float>(GetPhDefense()));
  if (!row.ignoremgdef) m = std::max(0.0f, m - 0.2f * static_cast<float>(GetMgDefense()));
  // Without an author the attack is 0, so this part vanishes unless the row ignores attack;
  // ignorephatk skips the level factor as well.
  if (!row.ignorephatk) p = a.ph_attack * p * 0.025f;
  if (!row.ignoremgatk) m = a.mg_attack * m * 0.025f;
  float k = TypeProduct(row.type);
  // The bonus is tested on each species slot, so a fighter with the same matching species in both
  // gets an spvalue of 1.5 twice, 2.25 in all.
  k *= GetSPSpeciesRatio(species1, row);
  k *= GetSPSpeciesRatio(species2, row);
  // A part that skipped the defence step can still be negative here; the second limit keeps it
  // from reducing the other part.
  const float sum = shield_factor_p * std::max(p, 0.0f) + shield_factor_m * std::max(m, 0.0f);
  const int d = engine::TruncToInt(k * extra_ratio * sum * damage_rate);
  return SpreadAndFloor(row, d);
}

// ---- Damage formulas ----

int BattleCharObject::CalcDamage(const BulletObject* bullet, float damage_rate) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return 0;
  const MstAttack& row = *bullet->MstBullet();
  float p;
  // The two HP ratio options replace the physical power with a share of this fighter's HP: 800 HP
  // with exval 0.25 gives 200. The bullet's damage_ratio does not scale that share, but
  // FinishDamage still applies level, defence and attack unless the row ignores them. The magic
  // part is unaffected.
  if (row.extype == ExtraOptionType::RatioNowHP)
    p = static_cast<float>(HP) * row.exval;
  else if (row.extype == ExtraOptionType::RatioMaxHP)
    p = static_cast<float>(GetHPMax()) * row.exval;
  else
    p = static_cast<float>(row.phatk) * bullet->damage_ratio;
  const float m = static_cast<float>(row.mgatk) * bullet->damage_ratio;
  return FinishDamage(*bullet, p, m, damage_rate, 1.0f, 1.0f, 1.0f);
}

int BattleCharObject::CalcDamageShieldEnemy(const BulletObject* bullet) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return 0;
  const MstAttack& row = *bullet->MstBullet();
  // Shield damage starts from the row's stun powers instead of its attack powers and then follows
  // the same path.
  const float p = static_cast<float>(row.phstun) * bullet->damage_ratio;
  const float m = static_cast<float>(row.mgstun) * bullet->damage_ratio;
  return FinishDamage(*bullet, p, m, 1.0f, 1.0f, 1.0f, 1.0f);
}

int BattleCharObject::CalcDamageShieldTsukaima(const BulletObject* bullet) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return 0;
  const MstAttack& row = *bullet->MstBullet();
  const float p = static_cast<float>(row.phstun) * bullet->damage_ratio;
  const float m = static_cast<float>(row.mgstun) * bullet->damage_ratio;
  float kp = 1.0f, km = 1.0f, extra = 1.0f;
  const BulletObject* raised = shield.Get();
  if (raised != nullptr && raised->MstBullet() != nullptr) {
    // The shield row's powers are the percentages it cuts.
    const MstAttack& cut = *raised->MstBullet();
    // A cut of 30 lets 0.7 of the physical part through; 100 or more lets nothing through, and the
    // limit at 0 keeps the factor from turning negative.
    kp = static_cast<float>(std::max(0, 100 - cut.phatk)) * 0.01f;
    km = static_cast<float>(std::max(0, 100 - cut.mgatk)) * 0.01f;
    // The raised shield's element is weighed against the bullet's on top of the fighter's own
    // element factors.
    extra = GetTypeRatio(world(), cut.type, row.type);
  }
  return FinishDamage(*bullet, p, m, 1.0f, kp, km, extra);
}

int BattleCharObject::CalcDamageDrain(const BulletObject* bullet, float damage_rate) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return 0;
  const MstAttack& row = *bullet->MstBullet();
  const AuthorFactors a = FactorsOf(bullet->Author());
  // Drain has only a magic part, and defence is never subtracted: exval 40 at level factor 1.5 and
  // magic attack 40 gives 60 x 40 x 0.025 = 60.
  float m = row.exval * bullet->damage_ratio;
  if (!row.ignoremgatk) {
    m *= a.level;
    m = a.mg_attack * m * 0.025f;
  }
  float k = TypeProduct(row.type);
  k *= GetSPSpeciesRatio(species1, row);
  k *= GetSPSpeciesRatio(species2, row);
  const int d = engine::TruncToInt(k * std::max(m, 0.0f) * damage_rate);
  return SpreadAndFloor(row, d);
}

DamageType BattleCharObject::GetDamageType(const BulletObject* bullet, const MstAttack* shield_row) const {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return DamageType::NORMAL;
  const ElementType b = bullet->MstBullet()->type;
  // The label comes from element and species factors only; the row's spvalue bonus changes the
  // damage but not the label. Both limits are inclusive, so 1.5 x 0.5 = 0.75 is RESIST.
  float t = TypeProduct(b);
  if (shield_row != nullptr) t *= GetTypeRatio(world(), shield_row->type, b);
  if (t >= 1.25f) return DamageType::WEAK;
  if (t <= 0.75f) return DamageType::RESIST;
  return DamageType::NORMAL;
}

// ---- Lotteries and durations ----

bool BattleCharObject::LotPoison(const BulletObject* bullet, float regist) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return false;
  const int draw = world().random().Range(0, 10000);
  // regist multiplies the chance, so a higher value makes poison more likely and 0 rules it out.
  // With regist 0.5 and a poison value of 0.3 the limit is 1500, and draws from 0 to 1499 succeed.
  return draw < engine::TruncToInt(GetAntiPoison(regist) * bullet->MstBullet()->poison * 10000.0f);
}

bool BattleCharObject::LotParalyze(const BulletObject* bullet, float regist) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return false;
  const int draw = world().random().Range(0, 10000);
  return draw < engine::TruncToInt(GetAntiParalyze(regist) * bullet->MstBullet()->paralyze * 10000.0f);
}

// The tolerance has no influence here: poison lasts the same number of steps for every value.
int BattleCharObject::GetFrameRecoveryPoison(float) const { return POISON_RECOVER_FRAME; }

int BattleCharObject::GetFrameRecoveryParalyze(float regist) const {
  // The duration runs in a straight line from the minimum at 0 to the maximum at 1. The value is
  // used as passed in, without the AntiParalyze buffs that the lottery applies.
  const float t = std::clamp(regist, 0.0f, 1.0f);
  return engine::TruncToInt(static_cast<float>(PARALYZE_RECOVER_MIN) +
                            static_cast<float>(PARALYZE_RECOVER_MAX - PARALYZE_RECOVER_MIN) * t);
}

int BattleCharObject::CalcPoisonDamage(float poison_tolerance) const {
  const float t = std::clamp(GetAntiPoison(poison_tolerance), 0.0f, 1.0f);
  const float ratio = POISON_DAMAGE_MIN + (POISON_DAMAGE_MAX - POISON_DAMAGE_MIN) * t;
  // Based on the unbuffed HPMax: 900 with a ratio of 0.1 gives 3. The minimum of 1 below keeps
  // poison from doing nothing to a fighter with little HP.
  const int amount = engine::TruncToInt(ratio * static_cast<float>(HPMax) / 30.0f);
  return std::max(amount, 1);
}

void BattleCharObject::UpdateBadStatus(float poison_tolerance, float paralyze_tolerance) {
  if (isPoison) {
    // Damage falls on count 0 and on each multiple of the interval. It is tested before the
    // recovery check, so a multiple that equals the recovery count still hurts before the poison
    // ends.
    if (badStatusCntPoison % POISON_DAMAGE_INTERVAL == 0) PoisonDamage(poison_tolerance);
    if (badStatusCntPoison < GetFrameRecoveryPoison(poison_tolerance))
      ++badStatusCntPoison;
    else
      EndBadStatusPoison();
  }
  if (isParalyze) {
    // With a recovery count of 3, three calls count up and the fourth ends the paralysis.
    if (badStatusCntParalyze >= GetFrameRecoveryParalyze(paralyze_tolerance))
      EndBadStatusParalyze();
    else
      ++badStatusCntParalyze;
  }
}

void BattleCharObject::PoisonDamage(float poison_tolerance) {
  const int amount = CalcPoisonDamage(poison_tolerance);
  HP -= amount;
  // Integer division rounds the quarter down: an HPMax of 103 gives a limit of 25. The flag is set
  // before the death hook so that an override sees current values.
  isHPpinch = HP <= HPMax / 4;
  ShowDamageNumber(amount, DamageType::NORMAL);
  // HP can already be below 0 when the hook runs.
  if (HP <= 0) OnPoisonDead();
}

void BattleCharObject::OnPoisonDead() {}

void BattleCharObject::ShowDamageNumber(int value, DamageType type) {
  DamageNumericFactory* factory = DamageNumericFactory::Instance(world());
  // Without a factory only the number is missing; the damage has already been applied.
  if (factory == nullptr) return;
  const engine::Vec3 p = GetPosition();
  factory->Create(p.x, p.y, value, type);
}

void BattleCharObject::RefreshPinch() {
  // Both limits are inclusive and use the unbuffed maximum: at 100, a value of 25 is a pinch and
  // 26 is not.
  isHPpinch = HP <= HPMax / 4;
  isSPpinch = SP <= SPMax / 4;
}

}  // namespace game
