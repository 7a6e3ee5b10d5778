/*
 * Decides land or water once, in OnCreated, and keeps the answer in is_land_, which then selects
 * the body height, the pass type, and the walking and throwing clips. The thrower base class
 * supplies the rest of the behaviour and takes from here the throw clips and each spear's course.
 */
#include "game/enemies/CommonEnemySahuagin.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/SpearBullet.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/enemies/EnemyAnimeController.h"

namespace game {

void CommonEnemySahuagin::OnCreated(const MstBattleEnemyTable& row, int create_count) {
  CommonEnemyThrower::OnCreated(row, create_count);
  is_land_ = GetTile(0, 0) == BattleMapController::TileType::Ground;
  // Only the body's offset node is moved; without one the enemy still runs, with is_land_ set.
  if (engine::SceneObject* node = adjust_position.Get())
    node->SetLocalPosition({0, is_land_ ? ground_adjust_pos : water_adjust_pos, 0});
}

void CommonEnemySahuagin::initializeCommonEnemy() {
  // The base start comes first, so the land clip put on after it is the one that stays.
  CommonEnemyThrower::initializeCommonEnemy();
  if (is_land_)
    if (EnemyAnimeController* anime = anime_controller.Get()) anime->PlayOther(kClipLandFront, true);
}

PassType CommonEnemySahuagin::GetPassType() const {
  return is_land_ ? PassType::Walk : CommonEnemyThrower::GetPassType();
}

void CommonEnemySahuagin::updateAnime() {
  if (!is_land_) {
    CommonEnemyThrower::updateAnime();
    return;
  }
  enemy_kind::PlayDirectionClip(anime_controller.Get(), dir_, kLandClips, true);
}

void CommonEnemySahuagin::OnDead() {
  enemy_kind::PlayDirectionClip(anime_controller.Get(), dir_, kLandClips, true);
  CommonEnemyThrower::OnDead();
}

enemy_kind::DirectionClips CommonEnemySahuagin::ThrowClips() const {
  return is_land_ ? kLandClips : enemy_kind::DirectionClips{5, 4, 6, 7};
}

// Sets the direction and a fixed destination point, read once, so a familiar that moves afterwards
// is not followed. With no target only the direction is set.
void CommonEnemySahuagin::AimMissile(BulletObject& missile, Direction dir, engine::Vec3) {
  auto* spear = dynamic_cast<SpearBullet*>(&missile);
  if (spear == nullptr) {
    // Warns once per enemy, not on each throw, to keep the log readable.
    if (!warned_not_spear_) {
      warned_not_spear_ = true;
      world().log().Warning("CommonEnemySahuagin: object '" + object().Path() + "': attack " +
                            std::to_string(kAttackSpear) + " is no SpearBullet; its course is left as it is");
    }
    return;
  }
  spear->SetDirection(dir);
  if (const BattleTsukaimaObject* t = target_tsukaima_.Get()) {
    const engine::Vec3 to = t->GetPosition();
    spear->SetDestination(to.x, to.y);
  }
}

void CommonEnemySahuagin::Describe(engine::TypeBuilder<CommonEnemySahuagin>& t) {
  using T = CommonEnemySahuagin;
  t.Base<CommonEnemyThrower>()
      .Field("adjust_position", &T::adjust_position)
      .Field("water_adjust_pos", &T::water_adjust_pos)
      .Field("ground_adjust_pos", &T::ground_adjust_pos);
}

}  // namespace game
