/*
 * Adds a leap to the walker, aimed at a resting crow or at a free tile nearby. updateMoveStart()
 * picks the landing place once enough tiles are walked, and updateMove() then takes the enemy
 * through crouch, flight and landing, each with its own count. When the landing ends, Fusion()
 * compares tiles with the registered crows and trades each match for a fused enemy. While is_jump_
 * is set the walker's own move step does not run.
 */
#include "game/enemies/CommonEnemyKakashi.h"

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/CommonEnemyKarasu.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

void CommonEnemyKakashi::initializeCommonEnemy() {
  loop_.state = JumpState::None;
  is_jump_ = false;
  jump_move_count_ = 0;
  jump_before_count_ = 0;
  jump_count_ = 0;
  jump_after_count_ = 0;
  CommonEnemy::initializeCommonEnemy();
}

std::optional<engine::Vec3> CommonEnemyKakashi::GetKarasuVec() const {
  const BattleEnemyManager* registry = BattleEnemyManager::Instance(world());
  if (registry == nullptr) return std::nullopt;
  // List order decides, not distance: the first crow that fits is taken however far away it is. An
  // empty Ref fails the cast and is passed over.
  for (const auto& ref : registry->EnemyList()) {
    const auto* crow = dynamic_cast<const CommonEnemyKarasu*>(ref.Get());
    if (crow != nullptr && crow->IsActiveState() && crow->IsRest()) return crow->GetGlobalPosition();
  }
  return std::nullopt;
}

engine::Vec3 CommonEnemyKakashi::GetTargetPos() {
  if (const std::optional<engine::Vec3> crow = GetKarasuVec()) return *crow;
  return enemy_kind::DrawFreeGroundTile(world(), tileX, tileY, 0, movable_distance);
}

void CommonEnemyKakashi::updateMoveStart() {
  if (IsDoJump()) {
    // The target is fixed here, before the crouch, and is not followed afterwards. A crow that
    // leaves its tile during the leap is simply missed.
    target_pos_ = GetTargetPos();
    if (!enemy_kind::IsNoTile(target_pos_)) {
      jump_start_pos_ = {x, y, 0};
      // The landing tile becomes the scarecrow's own tile already at the crouch, while x and y
      // stay behind until the flight. Fusion() relies on these two values to find the crows.
      tileX = engine::TruncToInt(target_pos_.x / kStepLength);
      tileY = engine::TruncToInt(target_pos_.y / kStepLength);
      // MOVE is set by hand because the walker's move start, which is skipped here, is not there
      // to do it.
      state_ = State::MOVE;
      if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(kClipCrouch, false);
      jump_before_count_ = 0;
      jump_count_ = 0;
      jump_after_count_ = 0;
      loop_.state = JumpState::JumpBefore;
      is_jump_ = true;
      return;
    }
  }
  // No leap due or no place to land: the count stays, the next move start tries again.
  CommonEnemy::updateMoveStart();
}

// The count is cleared when a leap has ended, not when it begins, and IsDoJump() tests with >=, so
// a leap that found no place stays due.
void CommonEnemyKakashi::OnFinishMove() { ++jump_move_count_; }

void CommonEnemyKakashi::updateMove() {
  if (!is_jump_) {
    CommonEnemy::updateMove();
    return;
  }
  switch (loop_.state) {
    case JumpState::JumpBefore:
      // Counts 0 to 30 make 31 steps of crouching with the default of 30; the landing wait below
      // works the same way.
      if (jump_before_count_ >= jump_before_frame) {
        loop_.state = JumpState::Jump;
        if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(kClipAir, false);
        PlayBattleSE(world(), kSoundTakeOff);
      }
      ++jump_before_count_;
      break;
    case JumpState::Jump:
      // With a jump_frame of 60 the flight uses counts 0 to 59, so the path stops just short of
      // its end. The 61st step therefore sets x and y to the target itself. A jump_frame of 0
      // lands at once without asking for a ratio.
      if (jump_count_ < jump_frame) {
        const float t = enemy_kind::Ratio(jump_count_, jump_frame);
        high =
            enemy_kind::EvaluateCurve(*this, jump_curve, "jump_curve", t, warned_no_curve_) * jump_max_high;
        x = jump_start_pos_.x + (target_pos_.x - jump_start_pos_.x) * t;
        y = jump_start_pos_.y + (target_pos_.y - jump_start_pos_.y) * t;
        ++jump_count_;
      } else {
        high = 0;
        if (engine::SceneObject* h = higher_position.Get()) h->SetLocalPosition({0, 0, 0});
        if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(kClipCrouch, false);
        x = target_pos_.x;
        y = target_pos_.y;
        loop_.state = JumpState::JumpAfter;
        // Leaves before PlaceNodes(), which is why the height node is set to 0 directly above; the
        // ground node takes the final x and y on the next step.
        return;
      }
      break;
    case JumpState::JumpAfter:
      if (jump_after_count_ >= jump_after_frame) {
        jump_move_count_ = 0;
        jump_count_ = 0;
        loop_.state = JumpState::None;
        state_ = State::MOVE_START;
        is_jump_ = false;
        // Runs after the leap's state is cleared, so a scarecrow that meets no crow is already set
        // to walk on.
        Fusion();
      }
      ++jump_after_count_;
      break;
    case JumpState::None:
      break;
  }
  PlaceNodes();
}

void CommonEnemyKakashi::PlaceNodes() {
  if (engine::SceneObject* h = higher_position.Get()) h->SetLocalPosition({0, high, 0});
  if (engine::SceneObject* g = global_position.Get()) g->SetLocalPosition({x, y, 0});
}

void CommonEnemyKakashi::Fusion() {
  BattleEnemyManager* registry = BattleEnemyManager::Instance(world());
  if (registry == nullptr) return;
  // A copy: the vanishing crows leave the list at their next step, not now,
  // but the list is the registry's.
  const std::vector<engine::Ref<EnemyObject>> snapshot = registry->EnemyList();
  for (const auto& ref : snapshot) {
    auto* crow = dynamic_cast<CommonEnemyKarasu*>(ref.Get());
    // Being active and on the same tile is enough; the crow need not be resting any more, nor be
    // the one that was aimed at.
    if (crow == nullptr || !crow->IsActiveState() || crow->tileX != tileX || crow->tileY != tileY) continue;
    crow->Vanish();
    // A second crow vanishes the scarecrow again: its gauge was let go at
    // the first, so nothing reaches a gauge recycled meanwhile.
    Vanish();
    if (BulletFactory* bullets = BulletFactory::Instance(world()))
      bullets->Create(kAttackFusion, x, y, 0, this, nullptr, 0);
    PlayBattleSE(world(), kSoundFusion);
    // The fused enemy is requested on the shared tile with the scarecrow's levels and boss type,
    // not the crow's.
    registry->CreateForEnemy(kFusedEnemy, tileX, tileY, level_vital, level_attack, level_defense, bossType,
                             nullptr);
  }
}

void CommonEnemyKakashi::Describe(engine::TypeBuilder<CommonEnemyKakashi>& t) {
  using T = CommonEnemyKakashi;
  t.Base<CommonEnemy>()
      .Field("jump_max_high", &T::jump_max_high)
      .Field("movable_distance", &T::movable_distance)
      .Field("jump_before_frame", &T::jump_before_frame)
      .Field("jump_frame", &T::jump_frame)
      .Field("jump_after_frame", &T::jump_after_frame)
      .Field("jump_move_num", &T::jump_move_num)
      .Field("jump_curve", &T::jump_curve);
}

}  // namespace game
