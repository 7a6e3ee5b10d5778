#include "game/enemies/CommonEnemyWarpMachine2.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/BattleServices.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"
#include "game/enemies/EnemyLifeGaugeBase.h"
#include "game/frame/sound/Snd.h"

namespace game {

void CommonEnemyWarpMachine2::initializeCommonEnemy() {
  CommonEnemy::initializeCommonEnemy();
  loop_.state = WarpMachineState::Active;
  loop_.cnt = 0;
}

void CommonEnemyWarpMachine2::Dead() {
  if (loop_.state != WarpMachineState::Active || (dead_cnt_ >= revive_num && revive_num >= 0)) {
    EnemyObject::Dead();
    return;
  }
  ++dead_cnt_;
  BattleTsukaimaObject* familiar = BattleServices::RandomFamiliar(world());
  loop_.state = WarpMachineState::Dead;
  loop_.cnt = 0;
  is_muteki_ = true;
  if (EnemyLifeGaugeBase* gauge = HPGauge()) gauge->SetVisible(false);
  if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(kClipBroken, true);
  if (BattleEnemyManager* registry = BattleEnemyManager::Instance(world())) registry->CountDeadEnemy(mst_id);
  if (familiar == nullptr) return;
  const int from_x = familiar->tileX;
  const int from_y = familiar->tileY;
  BattleServices::WarpTsukaima(world(), familiar, tileX, tileY);
  const int own_x = tileX;
  const int own_y = tileY;
  tileX = from_x;
  tileY = from_y;
  x = static_cast<float>(tileX) * kStepLength;
  y = static_cast<float>(tileY) * kStepLength;
  if (engine::SceneObject* ground = global_position.Get()) ground->SetLocalPosition({x, y, 0});
  PlayBattleSE(world(), kSoundSwap);
  enemy_kind::QueueBullet(world(), kAttackWarp, static_cast<float>(own_x) * kStepLength,
                          static_cast<float>(own_y) * kStepLength, kWarpEffectHigh, nullptr, nullptr);
  enemy_kind::QueueBullet(world(), kAttackWarp, x, y, kWarpEffectHigh, nullptr, nullptr);
}

void CommonEnemyWarpMachine2::update() {
  if (loop_.state == WarpMachineState::Dead && loop_.cnt >= revive_frame) {
    loop_.state = WarpMachineState::Prepare;
    loop_.cnt = 0;
    if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(kClipReviving, true);
    Snd::Play(world(), kSoundReviveStart, Snd::CH::SE_ONESHOT);
  } else if (loop_.state == WarpMachineState::Prepare && loop_.cnt >= revive_prepare_frame) {
    RecoverALL(nullptr);
    loop_.state = WarpMachineState::Active;
    loop_.cnt = 0;
    is_muteki_ = false;
    if (EnemyLifeGaugeBase* gauge = HPGauge()) gauge->SetVisible(true);
    if (EnemyAnimeController* a = anime_controller.Get()) a->PlayFront(true);
    Snd::Play(world(), kSoundRevived, Snd::CH::SE_ONESHOT);
  }
  ++loop_.cnt;
  CommonEnemy::update();
}

void CommonEnemyWarpMachine2::Describe(engine::TypeBuilder<CommonEnemyWarpMachine2>& t) {
  using T = CommonEnemyWarpMachine2;
  t.Base<CommonEnemy>()
      .Field("revive_num", &T::revive_num)
      .Field("revive_frame", &T::revive_frame)
      .Field("revive_prepare_frame", &T::revive_prepare_frame);
}

}  // namespace game
