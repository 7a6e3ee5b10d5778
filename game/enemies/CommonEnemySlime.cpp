/*
 * Replaces the walker's step with a three-stage cycle: walk and count tiles, swell for
 * wait_division1 steps, split for wait_division2 steps, then ask BattleEnemyManager for a child
 * and walk again. Parent and child both leave a split with the raised division_num_, which limits
 * the whole family because a split needs it below division_max.
 */
#include "game/enemies/CommonEnemySlime.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyAnimeController.h"

namespace game {

void CommonEnemySlime::initializeCommonEnemy() {
  division_state_ = DivisionState::None;
  division_cnt_ = 0;
  move_count_ = 0;
  // A child had its count set by SetDivisionNum before this ran, so it is kept; the flag is then
  // cleared, so a later initialization starts from 0.
  if (!is_division_child_) division_num_ = 0;
  is_division_child_ = false;
  CommonEnemy::initializeCommonEnemy();
}

void CommonEnemySlime::OnFinishMove() {
  if (division_state_ == DivisionState::None) ++move_count_;
}

void CommonEnemySlime::updateMove() {
  switch (division_state_) {
    case DivisionState::None:
      // With 3 and 2, the first split comes after 3 tiles and the second after 4; at count 2 the
      // slime only walks.
      if (division_num_ < division_max && move_count_ >= division_num_ + move_to_division)
        StartDivision();
      else
        CommonEnemy::updateMove();
      return;
    case DivisionState::Prepare:
      if (division_cnt_ >= wait_division1)
        DoDivision();
      else
        ++division_cnt_;
      return;
    case DivisionState::Division:
      if (division_cnt_ >= wait_division2)
        EndDivision();
      else
        ++division_cnt_;
      return;
  }
}

void CommonEnemySlime::StartDivision() {
  division_state_ = DivisionState::Prepare;
  division_cnt_ = 0;
  move_count_ = 0;
  if (EnemyAnimeController* anime = anime_controller.Get()) anime->PlayOther(kClipSwell, true);
  PlayBattleSE(world(), kSoundSwell);
}

void CommonEnemySlime::DoDivision() {
  division_state_ = DivisionState::Division;
  division_cnt_ = 0;
  move_count_ = 0;
  if (EnemyAnimeController* anime = anime_controller.Get()) anime->PlayOther(kClipSplit, true);
}

void CommonEnemySlime::EndDivision() {
  division_state_ = DivisionState::None;
  division_cnt_ = 0;
  move_count_ = 0;
  // Raised before the request so that the child receives the new count: after a first split both
  // hold 1, and each can split once more.
  ++division_num_;
  updateAnime();
  PlayBattleSE(world(), kSoundSplit);
  BattleEnemyManager* registry = BattleEnemyManager::Instance(world());
  if (registry == nullptr) return;
  // The child is made at the end of the frame, when this slime may be dead
  // and gone: the callback holds the count, not the parent.
  const int num = division_num_;
  registry->CreateForEnemy(mst_id, tileX, tileY, level_vital, level_attack, level_defense, BossType::None,
                           [num](EnemyObject* child) {
                             if (auto* slime = dynamic_cast<CommonEnemySlime*>(child))
                               slime->SetDivisionNum(num);
                           });
}

// Must be called before the child's initializeCommonEnemy, which would otherwise zero the count.
void CommonEnemySlime::SetDivisionNum(int num) {
  is_division_child_ = true;
  division_num_ = num;
}

void CommonEnemySlime::Describe(engine::TypeBuilder<CommonEnemySlime>& t) {
  using T = CommonEnemySlime;
  t.Base<CommonEnemy>()
      .Field("move_to_division", &T::move_to_division)
      .Field("wait_division1", &T::wait_division1)
      .Field("wait_division2", &T::wait_division2)
      .Field("division_max", &T::division_max);
}

}  // namespace game
