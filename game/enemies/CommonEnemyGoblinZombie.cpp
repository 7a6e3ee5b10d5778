/*
 * Gives a walker a second life that hangs on a living goblin shaman. Dead() either lets the base
 * death through or parks the enemy in SemiDead, and from then on update() runs this small state
 * machine instead of the walker step. ReverseGoblinZombie() moves SemiDead on to PreReverse, after
 * which the count alone drives the rise and the return to None. One count serves both timed
 * states, so each change of state sets it back to 0.
 */
#include "game/enemies/CommonEnemyGoblinZombie.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyLifeGaugeBase.h"

namespace game {

void CommonEnemyGoblinZombie::initializeCommonEnemy() {
  loop_.state = DeadState::None;
  loop_.cnt = 0;
  CommonEnemy::initializeCommonEnemy();
}

bool CommonEnemyGoblinZombie::IsLivingGoblinShaman() const {
  const BattleEnemyManager* registry = BattleEnemyManager::Instance(world());
  if (registry == nullptr) return false;
  for (const auto& ref : registry->EnemyList()) {
    const EnemyObject* e = ref.Get();
    if (e != nullptr && e->mst_id == kGoblinShaman && e->IsActiveState()) return true;
  }
  return false;
}

// Qualified calls to EnemyObject::Dead() here and in update() skip this override, so the real
// death cannot turn into another collapse.
void CommonEnemyGoblinZombie::Dead() {
  if (!IsLivingGoblinShaman()) {
    EnemyObject::Dead();
    return;
  }
  // The collapse: the life state stays, HP stays 0, no kill is counted.
  EndBadStatusPoison();
  EndBadStatusParalyze();
  is_muteki_ = true;
  loop_.state = DeadState::SemiDead;
  loop_.cnt = 0;
  if (EnemyLifeGaugeBase* gauge = HPGauge()) gauge->SetVisible(false);
  if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(kClipCollapse, true);
  PlayBattleSE(world(), kSoundDead);
}

// The state check keeps a second call from drawing a new wait or restarting a rise under way.
void CommonEnemyGoblinZombie::ReverseGoblinZombie() {
  if (loop_.state != DeadState::SemiDead) return;
  loop_.state = DeadState::PreReverse;
  loop_.cnt = 0;
  reverse_random_frame_ = world().random().Range(reverse_wait_min, reverse_wait_max + 1);
}

void CommonEnemyGoblinZombie::update() {
  switch (loop_.state) {
    case DeadState::None:
      CommonEnemy::update();
      break;
    case DeadState::SemiDead:
      // Shamans are looked for in this state alone: once a revival has begun, the death of the
      // last one no longer stops it.
      if (!IsLivingGoblinShaman()) EnemyObject::Dead();
      break;
    case DeadState::PreReverse:
      // A drawn wait of 4 takes five steps: four raise the count from 0 to 4, the fifth starts the
      // rise and makes the zombie vulnerable again.
      if (loop_.cnt >= reverse_random_frame_) {
        loop_.state = DeadState::Reverse;
        loop_.cnt = 0;
        is_muteki_ = false;
        if (EnemyLifeGaugeBase* gauge = HPGauge()) gauge->SetVisible(true);
        if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(kClipRise, true);
      } else {
        ++loop_.cnt;
      }
      break;
    case DeadState::Reverse:
      if (loop_.cnt >= reverse_frame) {
        loop_.state = DeadState::None;
        loop_.cnt = 0;
        updateAnime();
      } else {
        ++loop_.cnt;
      }
      break;
  }
}

void CommonEnemyGoblinZombie::Describe(engine::TypeBuilder<CommonEnemyGoblinZombie>& t) {
  using T = CommonEnemyGoblinZombie;
  t.Base<CommonEnemy>()
      .Field("reverse_wait_min", &T::reverse_wait_min)
      .Field("reverse_wait_max", &T::reverse_wait_max)
      .Field("reverse_frame", &T::reverse_frame);
}

}  // namespace game
