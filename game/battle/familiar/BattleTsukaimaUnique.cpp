#include "game/battle/familiar/BattleTsukaimaUnique.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/controls/BattleInput.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"

namespace game {

namespace {
engine::Vec3 Lerp(engine::Vec3 a, engine::Vec3 b, float t) { return a + (b - a) * t; }
}  // namespace

BattleTsukaimaUnique::AnimeType BattleTsukaimaUnique::GetAnimeSkillStandby(int id) const {
  switch (id % 10) {
    case 1:
      return AnimeType::Skill_A_Standby;
    case 2:
      return AnimeType::Skill_B_Standby;
    default:
      return AnimeType::Idle;
  }
}

BattleTsukaimaUnique::AnimeType BattleTsukaimaUnique::GetAnimeSkill(int id) const {
  switch (id % 10) {
    case 1:
      return AnimeType::Skill_A;
    case 2:
      return AnimeType::Skill_B;
    default:
      return AnimeType::Idle;
  }
}

int BattleTsukaimaUnique::GetFullDuration() const {
  const MstTsukaimaSkillParam* p = skill_param_;
  if (p == nullptr) return 0;
  return (p->move_frame + p->wait_before_attack + p->attack_frame + p->wait_after_attack) * p->attack_num1;
}

void BattleTsukaimaUnique::SetOffset(engine::Vec3 p) {
  if (BattleTsukaimaObject* t = tsukaima.Get()) {
    t->skillX = p.x;
    t->skillY = p.y;
  }
}

engine::Vec3 BattleTsukaimaUnique::Offset() const {
  const BattleTsukaimaObject* t = tsukaima.Get();
  return t ? engine::Vec3{t->skillX, t->skillY, 0} : engine::Vec3{};
}

void BattleTsukaimaUnique::StartSkill(int skill_battleitem_id) {
  is_move_ = false;
  move_cnt_ = skill_cnt_attack_ = skill_cnt_wait_after_attack_ = skill_loop_count_ = skill_back_count_ = 0;
  skill_cnt_move_ = skill_cnt_wait_before_attack_ = skill_step_cnt_ = 0;
  push_count_ = 0;
  const MasterTables& tables = world().State<MasterTables>();
  skill_param_ = tables.Get<MstTsukaimaSkillParam>(skill_battleitem_id);
  if (skill_param_ == nullptr) {
    world().log().Error("Skill Param Not Found!");
    EndSkill();
    return;
  }
  skill_bullets_.clear();
  for (const MstTsukaimaSkillBullet& row : tables.Instance<MstTsukaimaSkillBullet>().DataList())
    if (row.group_id == skill_param_->mst_id) skill_bullets_.push_back(&row);
  if (skill_bullets_.empty()) {
    world().log().Error("Skill Bullets Not Found!");
    EndSkill();
    return;
  }
  anime_standby_ = GetAnimeSkillStandby(skill_battleitem_id);
  anime_skill_ = GetAnimeSkill(skill_battleitem_id);
  state_ = State::Move;
  if (Scene_Battle* scene = Scene_Battle::Instance(world())) {
    scene->SetTsukaimaSkillDuration(GetFullDuration());
    scene->SetTsukaimaSkillCnt(0);
  }
}

void BattleTsukaimaUnique::EndSkill() {
  is_move_ = false;
  state_ = State::None;
  if (BattleTsukaimaObject* t = tsukaima.Get()) t->EndSkill();
}

void BattleTsukaimaUnique::Count() {
  if (Scene_Battle* scene = Scene_Battle::Instance(world()))
    scene->SetTsukaimaSkillCnt(scene->TsukaimaSkillCnt() + 1);
}

void BattleTsukaimaUnique::UpdateSkill() {
  const MstTsukaimaSkillParam* p = skill_param_;
  if (p == nullptr && state_ != State::None && state_ != State::BackToBasePosition) return;
  switch (state_) {
    case State::Move:
      updateMove();
      if (skill_cnt_move_ >= p->move_frame) state_ = State::WaitBeforeAttack;
      Count();
      break;
    case State::WaitBeforeAttack:
      updateMove();
      if (skill_cnt_wait_before_attack_ < p->wait_before_attack) {
        ++skill_cnt_wait_before_attack_;
        Count();
      } else {
        AttackStart();
      }
      break;
    case State::Attack:
      updateMove();
      if (skill_cnt_attack_ < p->attack_frame) {
        const int c = skill_cnt_attack_;
        for (const MstTsukaimaSkillBullet* row : skill_bullets_) {
          const int f = row->bullet_frame;
          // A row below one step never fires (and takes no remainder by 0).
          if (f >= 1 && c % f == f - 1 && c < f * row->bullet_amount) CreateBullet(*row);
        }
        ++skill_cnt_attack_;
        Count();
      } else {
        AttackEnd();
      }
      break;
    case State::WaitAfterAttack:
      updateMove();
      if (skill_cnt_wait_after_attack_ < p->wait_after_attack) {
        ++skill_cnt_wait_after_attack_;
        Count();
      } else {
        WaitEnd();
      }
      break;
    case State::BackToBasePosition:
      updateBack();
      break;
    case State::None:
      break;
  }
}

void BattleTsukaimaUnique::AttackStart() {
  state_ = State::Attack;
  skill_cnt_wait_before_attack_ = 0;
  BattleTsukaimaObject* t = tsukaima.Get();
  if (TsukaimaAnimator* animator = t ? t->anime() : nullptr) {
    animator->PlayAnimation(anime_skill_);
    animator->AddAnimeStack(anime_standby_);
  }
}

void BattleTsukaimaUnique::AttackEnd() {
  state_ = State::WaitAfterAttack;
  skill_cnt_attack_ = 0;
}

void BattleTsukaimaUnique::CreateBullet(const MstTsukaimaSkillBullet& row) {
  BattleTsukaimaObject* t = tsukaima.Get();
  if (t == nullptr) return;
  if (BulletFactory* factory = BulletFactory::Instance(world())) {
    const engine::Vec3 p = t->GetPosition();
    factory->Create(row.bullet_mst_id, p.x, p.y, 0, t, nullptr, 0);
  }
  BattleObject::PlayBattleSE(world(), row.sound_id);
}

void BattleTsukaimaUnique::WaitEnd() {
  skill_cnt_wait_after_attack_ = 0;
  ++skill_loop_count_;
  skill_cnt_move_ = 0;
  const int cycles = skill_param_ ? skill_param_->attack_num1 : 0;
  if (skill_loop_count_ < cycles) {
    is_move_ = false;
    dest_pos_ = Offset();
    state_ = State::Move;
  } else {
    state_ = State::BackToBasePosition;
    back_start_pos_ = Offset();
  }
}

bool BattleTsukaimaUnique::IsSuccessDoubleTap() const {
  if (push_count_ < 2) return false;
  const Push& older = push_point_log_[0];
  const Push& newer = push_point_log_[1];
  return newer.step - older.step <= double_tap_duration &&
         (newer.pos - older.pos).Length() <= double_tap_distance;
}

void BattleTsukaimaUnique::updateMove() {
  if (is_move_) {
    const int m = move_cnt_;
    if (m < move_frame) {
      const float k = std::clamp(
          move_speed_curve.Evaluate(static_cast<float>(m) / static_cast<float>(move_frame)), 0.0f, 1.0f);
      SetOffset(Lerp(move_start_pos_, dest_pos_, k));
    } else {
      SetOffset(dest_pos_);
      is_move_ = false;
    }
    ++move_cnt_;
  } else {
    const BattleInput* input = BattleInput::Instance(world());
    if (input != nullptr && input->isPush()) {
      const engine::Vec3 v = input->getVec(0);
      const Push entry{skill_step_cnt_, {v.x, v.y, 0}};
      if (push_count_ < 2) {
        push_point_log_[static_cast<std::size_t>(push_count_++)] = entry;
      } else {
        push_point_log_[0] = push_point_log_[1];
        push_point_log_[1] = entry;
      }
    }
    if (IsSuccessDoubleTap()) {
      const engine::Vec3 p1 = push_point_log_[0].pos;
      const engine::Vec3 p2 = push_point_log_[1].pos;
      move_start_pos_ = Offset();
      const BattleTsukaimaObject* t = tsukaima.Get();
      const engine::Vec3 ground = t ? t->GetGlobalPosition() : engine::Vec3{};
      dest_pos_ = (p1 + p2) * 0.5f - ground;
      dest_pos_.z = 0;
      push_count_ = 0;
      move_cnt_ = 0;
      is_move_ = true;
    }
  }
  ++skill_cnt_move_;
  ++skill_step_cnt_;
}

void BattleTsukaimaUnique::updateBack() {
  const int b = skill_back_count_;
  if (b < back_frame) {
    const float k = std::clamp(
        move_speed_curve.Evaluate(1.0f - static_cast<float>(b) / static_cast<float>(back_frame)), 0.0f, 1.0f);
    SetOffset(Lerp(engine::Vec3{}, back_start_pos_, k));
    ++skill_back_count_;
  } else {
    skill_back_count_ = 0;
    state_ = State::None;
    if (BattleTsukaimaObject* t = tsukaima.Get()) t->EndSkill();
  }
}

void BattleTsukaimaUnique::Describe(engine::TypeBuilder<BattleTsukaimaUnique>& t) {
  using T = BattleTsukaimaUnique;
  t.Field("tsukaima", &T::tsukaima)
      .Field("back_frame", &T::back_frame)
      .Field("move_speed_curve", &T::move_speed_curve)
      .Field("move_frame", &T::move_frame)
      .Field("double_tap_duration", &T::double_tap_duration)
      .Field("double_tap_distance", &T::double_tap_distance);
}

}  // namespace game
