#include "game/battle/familiar/BattleTsukaimaObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/StepsPerSecond.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/map/BattleMapController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/data/TsukaimaManager.h"
#include "game/enemies/EnemyObject.h"

namespace game {

namespace {
constexpr float kPi = 3.14159265358979f;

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
  if (before_value == 0) return now_value;  // no ratio to keep
  return engine::TruncToInt(static_cast<float>(after_value) *
                            (static_cast<float>(now_value) / static_cast<float>(before_value)));
}

// ---- Loading ----

void BattleTsukaimaObject::Load(int mst_id, engine::SceneObject* model, LoadFinish finish) {
  mst_tsukaima_ = world().State<MasterTables>().Get<MstTsukaima>(mst_id);
  if (const UserTsukaima* saved = TsukaimaManager::GetUserTsukaima(world(), mst_id)) tsukaima_ = *saved;
  if (model != nullptr) model->SetParent(anime_root.Get());
  collision_objects.clear();
  if (scale) collision_objects.emplace_back(scale.Get());
  if (finish) finish();
}

void BattleTsukaimaObject::Init(int init_tile_x, int init_tile_y) {
  std::optional<UserTsukaima> saved;
  if (MenuGameData::Instance(world()).IsTutorial) {
    saved = UserTsukaima{PlayerEquipmentManager::kTutorialTsukaimaId, 20, 0, 0, 10, 10};
  } else if (mst_tsukaima_ != nullptr) {
    if (const UserTsukaima* found =
            world().State<GlobalData>().SaveData.tsukaimaData.SearchTsukaima(mst_tsukaima_->mst_id))
      saved = *found;
  }
  if (!saved) {
    world().log().Warning("BattleTsukaimaObject: familiar " + std::to_string(GetMstId()) +
                          " is not in the save");
    return;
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
  // While a battle item runs attacks cannot reach the familiar; the card row
  // reports it through the player (no battle item runs before the cards exist).
  return state_ == STATE::CONTROLABLE || state_ == STATE::STUN;
}

void BattleTsukaimaObject::DamageEnding() {
  if (Scene_Battle* scene = Scene_Battle::Instance(world())) scene->Shake(25, 15, true, true);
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
    DamageEnding();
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
  totalDamage += d;
  if (LotPoison(bullet, poison_tolerance)) StartBadStatusPoison();
  if (LotParalyze(bullet, paralyze_tolerance)) StartBadStatusParalyze();
  if (row.buf_group_id != 0) SetBuff(row.buf_group_id);
  if (HP < 1) {
    HP = 0;
    Dead();
    if (enemy != nullptr) world().State<GlobalData>().SaveData.battleData.AddDeadEnemy(enemy->mst_id);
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
}

void BattleTsukaimaObject::RecoverByDrain(BulletObject* bullet) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return;
  LogHit(bullet->uniqueID, bullet->MstBullet()->hitInterval);
  const int a = CalcDamageDrain(bullet, 1);
  HP = std::min(HP + a, GetHPMax());
  isHPpinch = HP <= GetHPMax() / 4;
  ShowDamageNumber(a, DamageType::RECOVER);
}

void BattleTsukaimaObject::RecoverSP(BulletObject* bullet) {
  if (bullet == nullptr || bullet->MstBullet() == nullptr) return;
  LogHit(bullet->uniqueID, bullet->MstBullet()->hitInterval);
  const int a = CalcDamage(bullet, 1);
  // The row's power is a percentage of the SP maximum.
  SP = std::min(SP + engine::TruncToInt(static_cast<float>(a) * static_cast<float>(SPMax) * 0.01f), SPMax);
  isSPpinch = SP <= SPMax / 4;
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
}

void BattleTsukaimaObject::ContinueRecoverALL() {
  StartMuteki();
  HP = std::min(HP + GetHPMax(), GetHPMax());
  isHPpinch = HP <= GetHPMax() / 4;
  SP = std::min(SP + SPMax, SPMax);
  isSPpinch = SP <= SPMax / 4;
  EndBadStatusPoison();
  EndBadStatusParalyze();
}

void BattleTsukaimaObject::PoisonDamage(float poison_tolerance) {
  const int amount = CalcPoisonDamage(poison_tolerance);
  isHPpinch = HPMax / 4 >= HP - amount;
  HP -= amount;
  ShowDamageNumber(amount, DamageType::NORMAL);
  if (HP <= 0) {
    HP = 0;
    Dead();
  }
  totalDamage += amount;
}

// ---- State changes ----

void BattleTsukaimaObject::Dead() {
  state_ = STATE::DEAD;
  if (Scene_Battle* scene = Scene_Battle::Instance(world())) scene->OnGameOver();
}

void BattleTsukaimaObject::ShieldBreak() {
  if (Scene_Battle* scene = Scene_Battle::Instance(world())) scene->ShieldBreak();
}

void BattleTsukaimaObject::Stun() {
  state_ = STATE::STUN;
  stun_count_ = 0;
}

void BattleTsukaimaObject::StartMuteki() {
  state_ = STATE::APPEAR;
  muteki_cnt_ = 0;
}

void BattleTsukaimaObject::EndMuteki() {
  muteki_cnt_ = 0;
  state_ = STATE::CONTROLABLE;
}

void BattleTsukaimaObject::StartMagic() {
  after_magic_skill_cnt_ = 0;
  state_ = STATE::MAGIC;
}

void BattleTsukaimaObject::EndMagic() { state_ = STATE::CONTROLABLE; }

void BattleTsukaimaObject::StartSkill(int skill_battleitem_id, OnFinishSkill on_finish) {
  state_ = STATE::SKILL;
  on_finish_skill_ = std::move(on_finish);
  after_magic_skill_cnt_ = 0;
  Scene_Battle* scene = Scene_Battle::Instance(world());
  if (engine::SceneObject* panel = scene ? scene->SkillInfoObject() : nullptr) panel->SetActive(true);
  // No skill runner exists yet: the skill cannot start and ends at once.
  (void)skill_battleitem_id;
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
  state_ = STATE::CONTROLABLE;
  Scene_Battle* scene = Scene_Battle::Instance(world());
  if (engine::SceneObject* panel = scene ? scene->SkillInfoObject() : nullptr) panel->SetActive(false);
}

void BattleTsukaimaObject::FixedUpdate() {
  if (!Scene_Battle::IsControlable(world())) return;
  const float poison_tolerance = mst_tsukaima_ ? mst_tsukaima_->poisonTolerance : 0.0f;
  const float paralyze_tolerance = mst_tsukaima_ ? mst_tsukaima_->paralyzeTolerance : 0.0f;
  switch (state_) {
    case STATE::INIT:
      state_ = STATE::CONTROLABLE;
      break;
    case STATE::APPEAR:
      if (muteki_cnt_ < muteki_frame) {
        ++muteki_cnt_;
      } else {
        muteki_cnt_ = 0;
        state_ = STATE::CONTROLABLE;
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
      float offset = 0;
      if (c < kStunFrames) {
        offset = (2.0f - static_cast<float>(c) / static_cast<float>(kStepsPerSecond)) * 0.5f *
                 std::sin(static_cast<float>(c) * 35.0f * kPi / 180.0f) * 20.0f;
      } else {
        state_ = STATE::CONTROLABLE;
      }
      ++stun_count_;
      PlaceNode(stun_position, {offset, 0, 0});
      UpdateBadStatus(poison_tolerance, paralyze_tolerance);
      break;
    }
    case STATE::SKILL:
      PlaceNode(skill_position, {skillX, skillY, 0});
      break;
    case STATE::MAGIC:
    case STATE::DEAD:
      break;
  }
  if (buff_cnt_ > 0) --buff_cnt_;
  if (debuff_cnt_ > 0) --debuff_cnt_;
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
      .Field("buff_fade", &T::buff_fade)
      .Field("debuff_fade", &T::debuff_fade)
      .Field("muteki_frame", &T::muteki_frame)
      .Field("muteki_lamp_frame", &T::muteki_lamp_frame)
      .Field("after_magic_skill_muteki_frame", &T::after_magic_skill_muteki_frame);
}

}  // namespace game
