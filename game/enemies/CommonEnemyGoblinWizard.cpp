#include "game/enemies/CommonEnemyGoblinWizard.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/bullets/StopAndGotoTargetBullet.h"
#include "game/battle/effects/BattleShadow.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/hud/BattlePopupManager.h"
#include "game/battle/scene/BattleServices.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyActionSelector.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"
#include "game/enemies/EnemyLifeGaugeBase.h"
#include "game/frame/dialogs/CommonMessage.h"

namespace game {

using Action = CommonEnemyGoblinWizard::ActionState;

namespace {
// The lottery's action numbers.
constexpr CommonEnemyGoblinWizard::Loop::Entry kActions[] = {
    {1, Action::MoveFirst}, {2, Action::Move},         {10, Action::Warp},
    {11, Action::Buff},     {12, Action::MagicAttack},
};
}  // namespace

void CommonEnemyGoblinWizard::PlayClip(int index) {
  if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(index, true);
}

void CommonEnemyGoblinWizard::ShowAboveGround(bool shown) {
  if (BattleShadow* s = Shadow()) s->SetAlpha(shown ? 1.0f : 0.0f);
  if (EnemyLifeGaugeBase* g = HPGauge()) g->SetVisible(shown);
}

void CommonEnemyGoblinWizard::initializeCommonEnemy() {
  if (EnemyActionSelector* s = action_selector.Get()) s->Init();
  max_distance_ = enemy_kind::CheckedMaxDistance(*this, movable_min_distance, movable_max_distance);
  loop_.ResetPhase();
  warp_state_ = WarpState::None;
  magic_attack_state_ = MagicAttackState::None;
  magic_buff_state_ = MagicBuffState::None;
  move_count_ = 0;
  target_pos_ = {};
  CommonEnemy::initializeCommonEnemy();
}

void CommonEnemyGoblinWizard::update() {
  if (state_ == State::INIT) {
    initializeCommonEnemy();
    return;
  }
  const auto drawn = [this](const MstEnemyAction* action) {
    if (action != nullptr) loop_.cnt = 0;
  };
  if (!loop_.DrawIfIdle(*this, action_selector.Get(), warned_no_selector_, kActions, drawn))
    return;  // idle, still hittable
  switch (loop_.state) {
    case Action::None:
      break;
    case Action::MoveFirst:
    case Action::Move:
      CommonEnemy::update();
      break;
    case Action::Warp:
      updateActionWarp();
      break;
    case Action::MagicAttack:
      updateActionMagicAttack();
      break;
    case Action::Buff:
      updateActionBuff();
      break;
  }
}

void CommonEnemyGoblinWizard::AfterLot(const MstEnemyAction* action) {
  if (action == nullptr) return;
  loop_.cnt = 0;
  loop_.Take(action->actionNo, kActions);
}

void CommonEnemyGoblinWizard::OnFinishMove() {
  if (EnemyActionSelector* s = action_selector.Get()) s->OnMoveEnd();
  ++move_count_;
  const int limit = loop_.state == Action::Move        ? move_on_move
                    : loop_.state == Action::MoveFirst ? move_on_move_first
                                                       : -1;
  if (limit >= 0 && move_count_ >= limit) {
    move_count_ = 0;
    loop_.state = Action::None;
  }
}

void CommonEnemyGoblinWizard::updateActionWarp() {
  switch (warp_state_) {
    case WarpState::None:
      target_pos_ =
          enemy_kind::DrawFreeGroundTile(world(), tileX, tileY, movable_min_distance, max_distance_);
      if (enemy_kind::IsNoTile(target_pos_)) {
        // No place: the warp is dropped and the next step draws anew.
        move_count_ = 0;
        loop_.state = Action::None;
        return;
      }
      loop_.cnt = 0;
      warp_state_ = WarpState::Vanish;
      SetMuteki(true);
      PlayBattleSE(world(), kSoundWarp);
      PlayClip(kClipVanish);
      return;
    case WarpState::Vanish:
      if (!loop_.Wait(warp_vanish_frame)) return;
      loop_.cnt = 0;
      warp_state_ = WarpState::Wait;
      PlayClip(kClipUnseen);
      ShowAboveGround(false);
      return;
    case WarpState::Wait:
      if (!loop_.Wait(warp_wait_frame)) return;
      loop_.cnt = 0;
      x = target_pos_.x;
      y = target_pos_.y;
      tileX = engine::TruncToInt(x / kStepLength);
      tileY = engine::TruncToInt(y / kStepLength);
      warp_state_ = WarpState::Appear;
      PlayBattleSE(world(), kSoundWarp);
      PlayClip(kClipReappear);
      return;
    case WarpState::Appear:
      if (!loop_.Wait(warp_vanish_frame)) return;
      SetMuteki(false);
      loop_.cnt = 0;
      loop_.state = Action::None;
      warp_state_ = WarpState::None;
      ShowAboveGround(true);
      updateAnime();
      state_ = State::MOVE_START;
      return;
  }
}

bool CommonEnemyGoblinWizard::SpellWait() {
  if (!loop_.Wait(magic_buff_frame)) return false;
  loop_.state = Action::None;
  updateAnime();
  return true;
}

void CommonEnemyGoblinWizard::updateActionMagicAttack() {
  if (magic_attack_state_ == MagicAttackState::None) {
    magic_attack_state_ = MagicAttackState::Wait;
    loop_.cnt = 0;
    PlayClip(kClipCast);
    BulletManager* manager = BulletManager::Instance(world());
    if (manager == nullptr) return;
    const float first = 90.0f - magic_bullet_angle_interval * static_cast<float>(magic_bullet_num / 2);
    for (int i = 0; i < magic_bullet_num; ++i) {
      const float degree = first + magic_bullet_angle_interval * static_cast<float>(i);
      const float speed = magic_bullet_first_speed;
      manager->CreateForBullet(kMagicShot, x, y, 0, this, nullptr, 0, [degree, speed](BulletObject* bullet) {
        // Each shot aims at a familiar drawn as it is made.
        BattleTsukaimaObject* familiar = BattleServices::RandomFamiliar(bullet->world());
        auto* shot = dynamic_cast<StopAndGotoTargetBullet*>(bullet);
        if (familiar == nullptr || shot == nullptr) return;
        shot->SetFirstDegree(degree);
        shot->SetFirstSpeed(speed);
        const engine::Vec3 ground = familiar->GetGlobalPosition();
        shot->SetTargetPosition(ground.x, ground.y);
      });
    }
    return;
  }
  if (SpellWait()) magic_attack_state_ = MagicAttackState::None;
}

void CommonEnemyGoblinWizard::updateActionBuff() {
  if (magic_buff_state_ == MagicBuffState::None) {
    magic_buff_state_ = MagicBuffState::Wait;
    loop_.cnt = 0;
    PlayBattleSE(world(), kSoundBuff);
    enemy_kind::QueueBullet(world(), kBuffAura, x, y, 0, this, nullptr);
    PlayClip(kClipCast);
    if (BattlePopupManager* popups = BattlePopupManager::Instance(world())) {
      popups->QueueMessage(CommonMessage::Get(world(), kMessageBuff));
      popups->QueueMessage(CommonMessage::Get(world(), kMessageBuffEffect));
    }
    return;
  }
  if (SpellWait()) magic_buff_state_ = MagicBuffState::None;
}

void CommonEnemyGoblinWizard::Describe(engine::TypeBuilder<CommonEnemyGoblinWizard>& t) {
  using T = CommonEnemyGoblinWizard;
  t.Base<CommonEnemy>()
      .Field("action_selector", &T::action_selector)
      .Field("movable_min_distance", &T::movable_min_distance)
      .Field("movable_max_distance", &T::movable_max_distance)
      .Field("move_on_move_first", &T::move_on_move_first)
      .Field("move_on_move", &T::move_on_move)
      .Field("warp_vanish_frame", &T::warp_vanish_frame)
      .Field("warp_wait_frame", &T::warp_wait_frame)
      .Field("magic_bullet_num", &T::magic_bullet_num)
      .Field("magic_buff_frame", &T::magic_buff_frame)
      .Field("magic_bullet_angle_interval", &T::magic_bullet_angle_interval)
      .Field("magic_bullet_first_speed", &T::magic_bullet_first_speed);
}

}  // namespace game
