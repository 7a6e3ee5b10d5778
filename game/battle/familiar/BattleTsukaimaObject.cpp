#include "game/battle/familiar/BattleTsukaimaObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/StepsPerSecond.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaUnique.h"
#include "game/battle/familiar/TsukaimaAnimator.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/TsukaimaManager.h"
#include "game/enemies/EnemyFactory.h"

namespace game {

namespace {
constexpr float kPi = 3.14159265358979f;
using AnimeType = TsukaimaAnimator::TsukaimaAnimeType;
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
