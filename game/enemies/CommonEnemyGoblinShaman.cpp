#include "game/enemies/CommonEnemyGoblinShaman.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/CodeRowPortal.h"
#include "game/enemies/CommonEnemyGoblinZombie.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

void CommonEnemyGoblinShaman::initializeCommonEnemy() {
  loop_.ResetPhase();
  move_count_ = 0;
  zombi_create_count_ = 0;
  is_create_complete_ = false;
  is_reverse_complete_ = false;
  start_tile_x_ = tileX;
  start_tile_y_ = tileY;
  CommonEnemy::initializeCommonEnemy();
}

void CommonEnemyGoblinShaman::OnFinishMove() {
  if (loop_.state == ShamanState::None || loop_.state == ShamanState::None2) ++move_count_;
}

void CommonEnemyGoblinShaman::updateMove() {
  switch (loop_.state) {
    case ShamanState::None:
      if (move_count_ >= (is_create_complete_ ? move_to_create2 : move_to_create))
        StartCreate();
      else
        CommonEnemy::updateMove();
      break;
    case ShamanState::Create:
      if (loop_.cnt < wait_zombi_create)
        ++loop_.cnt;
      else
        FinishCreate();
      break;
    case ShamanState::None2:
      if (move_count_ < (is_reverse_complete_ ? move_to_reverse2 : move_to_reverse))
        CommonEnemy::updateMove();
      else
        StartReverse();
      break;
    case ShamanState::Reverse:
      if (loop_.cnt < wait_zombi_reverse)
        ++loop_.cnt;
      else
        FinishReverse();
      break;
  }
}

int CommonEnemyGoblinShaman::ZombiesPerSummon() const {
  return static_cast<int>(enemy_kind::Lerp(static_cast<float>(once_zombi_create_min),
                                           static_cast<float>(once_zombi_create_max),
                                           static_cast<float>(level_total) / 300.0f));
}

void CommonEnemyGoblinShaman::StartCreate() {
  move_count_ = 0;
  loop_.cnt = 0;
  loop_.state = ShamanState::Create;
  is_create_complete_ = true;
  if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(kClipCast, false);
  PlayBattleSE(world(), kSoundCreate);
  const int n = ZombiesPerSummon();
  if (n <= 0) return;
  CodeRow row;
  row.enemy_id = kGoblinZombie;
  row.LevelsOf(*this);
  row.create_length = n;
  // Real division: the zombies come spread over the whole summon.
  row.interval = static_cast<float>(wait_zombi_create) / static_cast<float>(n) / 60.0f;
  row.pos_x = start_tile_x_;
  row.pos_y = start_tile_y_;
  OpenCodeRowPortal(world(), BattleMagicCircleFactory::CircleType::Normal, 0, row);
  enemy_kind::QueueBullet(world(), kAttackCreate, x, y, 0, this, nullptr);
}

void CommonEnemyGoblinShaman::FinishCreate() {
  loop_.state = ShamanState::None2;
  loop_.cnt = 0;
  ++zombi_create_count_;
  updateAnime();
}

void CommonEnemyGoblinShaman::StartReverse() {
  loop_.state = ShamanState::Reverse;
  move_count_ = 0;
  loop_.cnt = 0;
  is_reverse_complete_ = true;
  if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(kClipCast, false);
  PlayBattleSE(world(), kSoundReverse);
  if (BattleEnemyManager* registry = BattleEnemyManager::Instance(world())) {
    // A copy: nothing is registered by a revival, but the list is not ours.
    const std::vector<engine::Ref<EnemyObject>> snapshot = registry->EnemyList();
    for (const auto& ref : snapshot) {
      EnemyObject* e = ref.Get();
      if (e == nullptr || e->mst_id != kGoblinZombie || !e->IsActiveState()) continue;
      if (auto* zombie = dynamic_cast<CommonEnemyGoblinZombie*>(e)) zombie->ReverseGoblinZombie();
    }
  }
  enemy_kind::QueueBullet(world(), kAttackReverse, x, y, 0, this, nullptr);
}

void CommonEnemyGoblinShaman::FinishReverse() {
  loop_.cnt = 0;
  loop_.state = zombi_create_count_ < zombi_create_max_num ? ShamanState::None : ShamanState::None2;
  updateAnime();
}

void CommonEnemyGoblinShaman::Describe(engine::TypeBuilder<CommonEnemyGoblinShaman>& t) {
  using T = CommonEnemyGoblinShaman;
  t.Base<CommonEnemy>()
      .Field("move_to_create", &T::move_to_create)
      .Field("move_to_create2", &T::move_to_create2)
      .Field("move_to_reverse", &T::move_to_reverse)
      .Field("move_to_reverse2", &T::move_to_reverse2)
      .Field("wait_zombi_create", &T::wait_zombi_create)
      .Field("once_zombi_create_min", &T::once_zombi_create_min)
      .Field("once_zombi_create_max", &T::once_zombi_create_max)
      .Field("zombi_create_max_num", &T::zombi_create_max_num)
      .Field("wait_zombi_reverse", &T::wait_zombi_reverse);
}

}  // namespace game
