/*
 * Replaces the walker's move step with a timed dance once enough tiles are walked. OnFinishMove()
 * counts the tiles, and updateMove() compares them with the limit and calls StartDance(). From
 * there Hop() ends each hop through DanceWait(), DoDance() ends the pauses between hops, and
 * EndDance() creates the buff and hands control back to the walker. State and count share one
 * loop, and the steps that change the state also clear the count, since the next phase starts from
 * 0.
 */
#include "game/enemies/CommonEnemyGobrinDancer.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/hud/BattlePopupManager.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"
#include "game/frame/dialogs/CommonMessage.h"

namespace game {

void CommonEnemyGobrinDancer::initializeCommonEnemy() {
  loop_.state = DanceState::None;
  loop_.cnt = 0;
  move_count_ = 0;
  is_dance_complete_ = false;
  CommonEnemy::initializeCommonEnemy();
}

// Tiles finished during a dance do not count, so the walk to the next one starts from the 0 set in
// StartDance().
void CommonEnemyGobrinDancer::OnFinishMove() {
  if (loop_.state == DanceState::None) ++move_count_;
}

void CommonEnemyGobrinDancer::updateMove() {
  switch (loop_.state) {
    case DanceState::None:
      // The first dance is due at 3 tiles and later ones at 15 with the default fields. A limit of
      // 0 or less starts a dance at the first move step in None.
      if (move_count_ < (is_dance_complete_ ? move_to_dance2 : move_to_dance))
        CommonEnemy::updateMove();
      else
        StartDance();
      break;
    case DanceState::Dance1:
    case DanceState::Dance2:
    case DanceState::Dance3:
      Hop();
      break;
    case DanceState::Wait1:
    case DanceState::Wait2:
      // The check comes before the increment, so a pause of 16 lasts 17 steps. With the defaults
      // the whole dance takes 3 * 25 for the hops, 2 * 17 for the pauses and 31 for the final
      // wait, 140 steps in all.
      if (loop_.cnt >= wait_dance2)
        DoDance();
      else
        ++loop_.cnt;
      break;
    case DanceState::WaitFinal:
      if (loop_.cnt >= wait_buff)
        EndDance();
      else
        ++loop_.cnt;
      break;
  }
}

void CommonEnemyGobrinDancer::Hop() {
  // The height is worked out from the count before it rises, so a hop of 24 samples counts 0 to
  // 24.
  high = enemy_kind::EvaluateCurve(*this, dance_curve, "dance_curve",
                                   enemy_kind::Ratio(loop_.cnt, wait_dance1), warned_no_curve_) *
         max_height;
  if (loop_.cnt >= wait_dance1) {
    DanceWait();
    // Puts the dancer on the ground whatever value the curve has at its end; the pauses do not
    // touch the height.
    high = 0;
  } else {
    ++loop_.cnt;
  }
}

void CommonEnemyGobrinDancer::StartDance() {
  move_count_ = 0;
  loop_.cnt = 0;
  // Set at the start of the dance, not at its end; its one use here is to choose the longer limit
  // from now on.
  is_dance_complete_ = true;
  if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(kClipHopA, true);
  loop_.state = DanceState::Dance1;
  PlayBattleSE(world(), kSoundHop);
  if (BattlePopupManager* popups = BattlePopupManager::Instance(world()))
    for (int id = kMessageFirst; id < kMessageFirst + 3; ++id)
      popups->QueueMessage(CommonMessage::Get(world(), id));
}

void CommonEnemyGobrinDancer::DanceWait() {
  loop_.cnt = 0;
  EnemyAnimeController* a = anime_controller.Get();
  switch (loop_.state) {
    case DanceState::Dance1:
      if (a != nullptr) a->PlayOther(kClipPause, false);
      loop_.state = DanceState::Wait1;
      break;
    case DanceState::Dance2:
      if (a != nullptr) a->PlayOther(kClipPause, false);
      loop_.state = DanceState::Wait2;
      break;
    case DanceState::Dance3:
      if (a != nullptr) a->PlayOther(kClipHopB, false);
      loop_.state = DanceState::WaitFinal;
      break;
    default:
      break;
  }
}

void CommonEnemyGobrinDancer::DoDance() {
  loop_.cnt = 0;
  EnemyAnimeController* a = anime_controller.Get();
  // The state tells which pause has ended: Wait1 leads to the second hop, Wait2 to the last one
  // with its own clip and sound.
  if (loop_.state == DanceState::Wait1) {
    if (a != nullptr) a->PlayOther(kClipHopA, false);
    loop_.state = DanceState::Dance2;
    PlayBattleSE(world(), kSoundHop);
  } else if (loop_.state == DanceState::Wait2) {
    if (a != nullptr) a->PlayOther(kClipHopB, false);
    loop_.state = DanceState::Dance3;
    PlayBattleSE(world(), kSoundLastHop);
  }
}

void CommonEnemyGobrinDancer::EndDance() {
  // The walk resumes even when there is no BulletFactory; then just the buff is left out.
  loop_.state = DanceState::None;
  loop_.cnt = 0;
  updateAnime();
  if (BulletFactory* bullets = BulletFactory::Instance(world()))
    bullets->Create(kAttackBuff, x, y, 0, this, nullptr, 0);
}

void CommonEnemyGobrinDancer::Describe(engine::TypeBuilder<CommonEnemyGobrinDancer>& t) {
  using T = CommonEnemyGobrinDancer;
  t.Base<CommonEnemy>()
      .Field("move_to_dance", &T::move_to_dance)
      .Field("move_to_dance2", &T::move_to_dance2)
      .Field("wait_dance1", &T::wait_dance1)
      .Field("wait_dance2", &T::wait_dance2)
      .Field("wait_buff", &T::wait_buff)
      .Field("max_height", &T::max_height)
      .Field("dance_curve", &T::dance_curve);
}

}  // namespace game
