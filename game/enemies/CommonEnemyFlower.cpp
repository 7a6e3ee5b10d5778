#include "game/enemies/CommonEnemyFlower.h"

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/battle/bullets/StopAndGotoTargetBullet.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/BattleServices.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyActionSelector.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

using enemy_kind::Mod;
using Action = CommonEnemyFlower::ActionState;
using Pollen = CommonEnemyFlower::PollenAttackState;

namespace {
// The lottery's action numbers: the walks and the attacks by their own values.
constexpr CommonEnemyFlower::Loop::Entry kActions[] = {
    {1, Action::Move1},
    {2, Action::Move2},
    {3, Action::Pollen_8Way_4Time},
    {4, Action::Pollen_4Way_Division},
    {5, Action::Pollen_8Way_4x3Time},
    {6, Action::Pollen_8Way_Snipe},
    {7, Action::Pollen_8Way_Division_2Time},
    {8, Action::Pollen_Curve},
};
}  // namespace

void CommonEnemyFlower::initializeCommonEnemy() {
  if (EnemyActionSelector* s = action_selector.Get()) s->Init();
  target_.Reset();
  loop_.ResetPhase();
  move_count_ = 0;
  CommonEnemy::initializeCommonEnemy();
}

void CommonEnemyFlower::update() {
  if (state_ == State::INIT) {
    initializeCommonEnemy();
    return;
  }
  const auto aim = [this](const MstEnemyAction* action) {
    if (action != nullptr) Aim();
  };
  if (!loop_.DrawIfIdle(*this, action_selector.Get(), warned_no_selector_, kActions, aim))
    return;  // idle, still hittable
  switch (loop_.state) {
    case ActionState::None:
      break;
    case ActionState::Move1:
    case ActionState::Move2:
      CommonEnemy::update();
      break;
    case ActionState::Pollen_8Way_4Time:
      updatePollen({pollen_8way_4time_wait, pollen_8way_4time_shoot_frame, kClipShoot});
      break;
    case ActionState::Pollen_4Way_Division:
      updatePollen({pollen_4way_division_wait, pollen_4way_division_shoot_frame, kClipShoot});
      break;
    case ActionState::Pollen_8Way_4x3Time:
      updatePollen({pollen_8way_4x3time_wait, pollen_8way_4x3time_shoot_frame, kClipShoot});
      break;
    case ActionState::Pollen_8Way_Snipe:
      updatePollen({pollen_8way_snipe_wait, pollen_8way_snipe_shoot_frame, kClipShoot});
      break;
    case ActionState::Pollen_8Way_Division_2Time:
      updatePollen({pollen_8way_division_2time_wait, pollen_8way_division_2time_shoot_frame, kClipShoot});
      break;
    case ActionState::Pollen_Curve:
      updatePollen({pollen_curve_wait, pollen_curve_shoot_frame, kClipCurve});
      break;
  }
}

void CommonEnemyFlower::AfterLot(const MstEnemyAction* action) {
  if (action == nullptr) return;
  loop_.Take(action->actionNo, kActions);
  Aim();
}

void CommonEnemyFlower::Aim() {
  loop_.cnt = 0;
  target_ = engine::Ref<BattleTsukaimaObject>(BattleServices::RandomFamiliar(world()));
  if (!target_) loop_.state = ActionState::None;
}

void CommonEnemyFlower::OnFinishMove() {
  if (EnemyActionSelector* s = action_selector.Get()) s->OnMoveEnd();
  ++move_count_;
  const int limit = loop_.state == ActionState::Move1   ? move_on_move1
                    : loop_.state == ActionState::Move2 ? move_on_move2
                                                        : -1;
  // Tiles walked during an attack count too, so the count may already be past the limit.
  if (limit >= 0 && move_count_ >= limit) {
    move_count_ = 0;
    loop_.state = ActionState::None;
  }
}

bool CommonEnemyFlower::IsNearTsukaima() const {
  const BattleTsukaimaObject* t = target_.Get();
  return t != nullptr && std::abs(t->tileX - tileX) < 2 && std::abs(t->tileY - tileY) < 2;
}

void CommonEnemyFlower::updatePollen(const Attack& attack) {
  if (IsNearTsukaima()) {
    // The attack waits while the familiar stands beside: the flower walks.
    CommonEnemy::update();
    return;
  }
  EnemyAnimeController* anime = anime_controller.Get();
  switch (loop_.phase) {
    case PollenAttackState::None:
      loop_.cnt = 0;
      loop_.phase = PollenAttackState::Wait;
      if (anime != nullptr) anime->PlayOther(kClipCharge, true);
      PlayBattleSE(world(), kSoundCharge);
      return;
    case PollenAttackState::Wait:
      if (!loop_.Wait(attack.wait)) return;
      loop_.cnt = 0;
      loop_.phase = PollenAttackState::Shoot;
      if (anime != nullptr) anime->PlayOther(attack.clip, true);
      return;
    case PollenAttackState::Shoot:
      Shoot();
      return;
    case PollenAttackState::After:
      if (!loop_.Wait(attack.shoot_frame)) return;
      loop_.ResetPhase();
      updateAnime();
      return;
  }
}

void CommonEnemyFlower::ToAfter() {
  loop_.cnt = 0;
  loop_.phase = PollenAttackState::After;
}

void CommonEnemyFlower::Volley(int bullet, float speed, int n, float start, float step) {
  const engine::Vec3 p = GetPosition();
  for (int i = 0; i < n; ++i)
    enemy_kind::QueueMovingBullet(world(), bullet, p.x, p.y, 0, this, nullptr,
                                  start + static_cast<float>(i) * step, speed);
}

void CommonEnemyFlower::ShootTimes(int bullet, float speed, int interval, int length) {
  if (loop_.cnt < interval * length) {
    if (loop_.Every(interval)) {
      PlayBattleSE(world(), kSoundVolley);
      Volley(bullet, speed, 8, 0, 45);
    }
    ++loop_.cnt;
    return;
  }
  ToAfter();
}

void CommonEnemyFlower::Shoot4x3() {
  const int interval = pollen_8way_4x3time_interval;
  const int burst = interval * pollen_8way_4x3time_length;
  const int set = pollen_8way_4x3time_wait1set + burst;
  if (loop_.cnt < 3 * set) {
    // Volleys fall on the interval's grid of the whole count, so a set
    // whose length is no multiple of the interval starts on the next
    // grid count after the set boundary (44 -> 48 by default).
    if (Mod(loop_.cnt, set) < burst && loop_.Every(interval)) {
      PlayBattleSE(world(), kSoundVolley);
      const int turn = set == 0 ? 0 : loop_.cnt / set;
      Volley(bullet_id_pollen_8way_4x3time, pollen_8way_4x3time_speed, 8, static_cast<float>(turn * 30 + 45),
             45);
    }
    ++loop_.cnt;
    return;
  }
  ToAfter();
}

void CommonEnemyFlower::ShootSnipe() {
  const BattleTsukaimaObject* t = target_.Get();
  const engine::Vec3 tp = t != nullptr ? t->GetPosition() : GetPosition();
  PlayBattleSE(world(), kSoundVolley);
  const engine::Vec3 p = GetPosition();
  BulletManager* manager = BulletManager::Instance(world());
  for (int i = 0; manager != nullptr && i < 8; ++i) {
    const float degree = static_cast<float>(i) * 45.0f + 45.0f;
    const float speed = pollen_8way_snipe_speed;
    const float tx = tp.x, ty = tp.y;
    manager->CreateForBullet(bullet_id_pollen_8way_snipe, p.x, p.y, 0, this, nullptr, 0,
                             [degree, speed, tx, ty](BulletObject* bullet) {
                               auto* moving = dynamic_cast<CommonBullet*>(bullet);
                               if (moving == nullptr) return;
                               moving->SetFirstDegree(degree);
                               moving->SetFirstSpeed(speed);
                               // After its stop the bullet turns toward where the familiar stood.
                               if (auto* seeker = dynamic_cast<StopAndGotoTargetBullet*>(moving))
                                 seeker->SetTargetPosition(tx, ty);
                             });
  }
  ToAfter();
}

void CommonEnemyFlower::ShootCurve() {
  if (loop_.cnt < pollen_curve_attack) {
    if (loop_.Every(pollen_curve_interval_frame)) {
      PlayBattleSE(world(), kSoundVolley);
      Volley(bullet_id_pollen_curve, pollen_curve_speed, 8, static_cast<float>(loop_.cnt), 45);
    }
    ++loop_.cnt;
    return;
  }
  ToAfter();
  if (EnemyAnimeController* anime = anime_controller.Get()) anime->PlayOther(kClipShoot, true);
}

void CommonEnemyFlower::Shoot() {
  switch (loop_.state) {
    case ActionState::Pollen_8Way_4Time:
      ShootTimes(bullet_id_pollen_8way_4time, pollen_8way_4time_speed, pollen_8way_4time_interval,
                 pollen_8way_4time_length);
      return;
    case ActionState::Pollen_4Way_Division:
      PlayBattleSE(world(), kSoundVolley);
      Volley(bullet_id_pollen_4way_division, pollen_4way_division_speed, 4, 45, 90);
      ToAfter();
      return;
    case ActionState::Pollen_8Way_4x3Time:
      Shoot4x3();
      return;
    case ActionState::Pollen_8Way_Snipe:
      ShootSnipe();
      return;
    case ActionState::Pollen_8Way_Division_2Time:
      PlayBattleSE(world(), kSoundVolley);
      Volley(bullet_id_pollen_8way_division_2time, pollen_8way_division_2time_speed, 8, 0, 45);
      ToAfter();
      return;
    case ActionState::Pollen_Curve:
      ShootCurve();
      return;
    default:
      return;
  }
}

void CommonEnemyFlower::Describe(engine::TypeBuilder<CommonEnemyFlower>& t) {
  using T = CommonEnemyFlower;
  t.Base<CommonEnemy>()
      .Field("action_selector", &T::action_selector)
      .Field("bullet_id_pollen_8way_4time", &T::bullet_id_pollen_8way_4time)
      .Field("pollen_8way_4time_speed", &T::pollen_8way_4time_speed)
      .Field("pollen_8way_4time_wait", &T::pollen_8way_4time_wait)
      .Field("pollen_8way_4time_interval", &T::pollen_8way_4time_interval)
      .Field("pollen_8way_4time_length", &T::pollen_8way_4time_length)
      .Field("pollen_8way_4time_shoot_frame", &T::pollen_8way_4time_shoot_frame)
      .Field("bullet_id_pollen_4way_division", &T::bullet_id_pollen_4way_division)
      .Field("pollen_4way_division_speed", &T::pollen_4way_division_speed)
      .Field("pollen_4way_division_wait", &T::pollen_4way_division_wait)
      .Field("pollen_4way_division_shoot_frame", &T::pollen_4way_division_shoot_frame)
      .Field("bullet_id_pollen_8way_4x3time", &T::bullet_id_pollen_8way_4x3time)
      .Field("pollen_8way_4x3time_speed", &T::pollen_8way_4x3time_speed)
      .Field("pollen_8way_4x3time_wait", &T::pollen_8way_4x3time_wait)
      .Field("pollen_8way_4x3time_interval", &T::pollen_8way_4x3time_interval)
      .Field("pollen_8way_4x3time_length", &T::pollen_8way_4x3time_length)
      .Field("pollen_8way_4x3time_wait1set", &T::pollen_8way_4x3time_wait1set)
      .Field("pollen_8way_4x3time_shoot_frame", &T::pollen_8way_4x3time_shoot_frame)
      .Field("bullet_id_pollen_8way_snipe", &T::bullet_id_pollen_8way_snipe)
      .Field("pollen_8way_snipe_speed", &T::pollen_8way_snipe_speed)
      .Field("pollen_8way_snipe_wait", &T::pollen_8way_snipe_wait)
      .Field("pollen_8way_snipe_shoot_frame", &T::pollen_8way_snipe_shoot_frame)
      .Field("bullet_id_pollen_8way_division_2time", &T::bullet_id_pollen_8way_division_2time)
      .Field("pollen_8way_division_2time_speed", &T::pollen_8way_division_2time_speed)
      .Field("pollen_8way_division_2time_wait", &T::pollen_8way_division_2time_wait)
      .Field("pollen_8way_division_2time_shoot_frame", &T::pollen_8way_division_2time_shoot_frame)
      .Field("bullet_id_pollen_curve", &T::bullet_id_pollen_curve)
      .Field("pollen_curve_speed", &T::pollen_curve_speed)
      .Field("pollen_curve_wait", &T::pollen_curve_wait)
      .Field("pollen_curve_attack", &T::pollen_curve_attack)
      .Field("pollen_curve_interval_frame", &T::pollen_curve_interval_frame)
      .Field("pollen_curve_shoot_frame", &T::pollen_curve_shoot_frame)
      .Field("move_on_move1", &T::move_on_move1)
      .Field("move_on_move2", &T::move_on_move2);
}

}  // namespace game
