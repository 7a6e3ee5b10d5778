/*
 * Helpers for enemy kinds that keep no state of their own: they queue and find bullets, play clips
 * by direction, switch effects and draw target tiles. Managers and the map are looked up afresh on
 * each call, and a missing one gives a quiet default. Missing template parts are logged through a
 * flag the caller owns, so warning once holds only while the caller keeps that flag.
 */
#include "game/enemies/EnemyKindSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/draw/ParticleSystem.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/battle/familiar/BattleTsukaimaManager.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/map/BattleMapController.h"
#include "game/enemies/EnemyAnimeController.h"

namespace game::enemy_kind {

void QueueMovingBullet(engine::World& world, int attack_id, float x, float y, float high,
                       BattleCharObject* author, BattleObject* parent, float degree, float speed,
                       float speed_factor) {
  BulletManager* manager = BulletManager::Instance(world);
  if (manager == nullptr) return;
  // Three floats: small enough for the callback's own storage.
  manager->CreateForBullet(attack_id, x, y, high, author, parent, 0,
                           [degree, speed, speed_factor](BulletObject* bullet) {
                             // The three numbers are captured by value, so they don't depend on
                             // this call still running when the bullet is made. A bullet of
                             // another type keeps its own motion.
                             auto* moving = dynamic_cast<CommonBullet*>(bullet);
                             if (moving == nullptr) return;
                             moving->SetFirstDegree(degree);
                             moving->SetFirstSpeed(speed);
                             // The default of 0 leaves the bullet's own factor alone, so a factor
                             // of 0 or less can't be set from here.
                             if (speed_factor > 0.0f) moving->SetMultipleSpeed(speed_factor);
                           });
}

void QueueBullet(engine::World& world, int attack_id, float x, float y, float high, BattleCharObject* author,
                 BattleObject* parent) {
  if (BulletManager* manager = BulletManager::Instance(world))
    manager->CreateForBullet(attack_id, x, y, high, author, parent, 0);
}

bool IsBulletLive(engine::World& world, int attack_id) {
  BulletManager* manager = BulletManager::Instance(world);
  if (manager == nullptr) return false;
  for (const engine::Ref<BulletObject>& ref : manager->BulletList()) {
    const BulletObject* b = ref.Get();
    // The id alone is not enough: a bullet that is switched off can still be in the list.
    if (b != nullptr && b->mst_id == attack_id && b->IsActiveAndEnabled()) return true;
  }
  return false;
}

// The factor is 180 / pi, and the result lies in -180..180, measured from the positive x axis
// towards positive y. From (0, 0), the point (0, 50) gives 90 and (-50, 0) gives 180.
float DegreeTo(float x0, float y0, float x1, float y1) { return std::atan2(y1 - y0, x1 - x0) * 57.29578f; }

// The null is passed on after the warning, so the caller must still check for it on each call.
EnemyActionSelector* SelectorOf(const engine::Component& owner, EnemyActionSelector* selector, bool& warned) {
  if (selector == nullptr && !warned) {
    warned = true;
    owner.world().log().Warning("'" + owner.object().Path() +
                                "': the template has no EnemyActionSelector in 'action_selector'; "
                                "the enemy stands idle");
  }
  return selector;
}

// Give each curve its own flag; with a shared one, only the first missing name is logged.
float EvaluateCurve(const engine::Component& owner, const engine::Curve& curve, const char* name, float t,
                    bool& warned) {
  if (!curve.Empty()) return curve.Evaluate(t);
  if (!warned) {
    warned = true;
    owner.world().log().Warning("'" + owner.object().Path() + "': the template has no curve '" + name +
                                "'; it reads 0");
  }
  return 0.0f;
}

void PlayDirectionClip(EnemyAnimeController* anime, EnemyDirection dir, DirectionClips clips, bool restart) {
  if (anime == nullptr) return;
  // The numbers in clips are indices into anime_other. One outside that list leaves the current
  // animation playing, just as NONE does.
  switch (dir) {
    case EnemyDirection::UP:
      anime->PlayOther(clips.up, restart);
      return;
    case EnemyDirection::DOWN:
      anime->PlayOther(clips.down, restart);
      return;
    case EnemyDirection::LEFT:
      anime->PlayOther(clips.left, restart);
      return;
    case EnemyDirection::RIGHT:
      anime->PlayOther(clips.right, restart);
      return;
    case EnemyDirection::NONE:
      return;
  }
}

// A missing effect warns even when it is being switched off.
void SetRunEffect(const engine::Component& owner, engine::ParticleSystem* effect, bool on, bool& warned) {
  if (effect != nullptr) {
    effect->emission = on;
    return;
  }
  if (warned) return;
  warned = true;
  owner.world().log().Warning("'" + owner.object().Path() +
                              "': the template has no particle system in 'run_effect'; it raises no dust");
}

engine::Vec3 DrawFreeGroundTile(engine::World& world, int tile_x, int tile_y, int min_distance,
                                int max_distance) {
  const BattleMapController* map = BattleMapController::Instance(world);
  if (map == nullptr) return kNoTile;
  // A minimum of 3 with a maximum of 1 gives a reach of 3.
  const int reach = std::max(max_distance, min_distance);
  // With the reach at least the minimum, the square drawn from always holds
  // tiles outside the central square, so the redraw ends.
  auto inside = [min_distance](int c, int r) {
    // Measured from the map's centre, not from the tile given. With a minimum of 2, (1, -1) is
    // inside and drawn again, while (2, 0) passes because one axis at the minimum is enough.
    return std::abs(c) < min_distance && std::abs(r) < min_distance;
  };
  engine::Random& random = world.random();
  const BattleTsukaimaManager* familiars = BattleTsukaimaManager::Instance(world);
  // Redraws in the inner loop don't use up a try; only a tile that is not ground or is taken does.
  for (int attempt = 0; attempt < 10; ++attempt) {
    int c = 0;
    int r = 0;
    do {
      // Range leaves out its upper bound, hence the + 1: around column 4 with a reach of 2 it
      // draws 2 to 6.
      c = random.Range(tile_x - reach, tile_x + reach + 1);
      r = random.Range(tile_y - reach, tile_y + reach + 1);
    } while (inside(c, r));
    if (map->GetCollisionCenter(c, r) != BattleMapController::TileType::Ground) continue;
    bool taken = false;
    // Without a familiar manager no tile counts as taken.
    if (familiars != nullptr)
      for (const engine::Ref<BattleTsukaimaObject>& ref : familiars->TsukaimaList()) {
        const BattleTsukaimaObject* t = ref.Get();
        if (t != nullptr && t->tileX == c && t->tileY == r) {
          taken = true;
          break;
        }
      }
    if (!taken)
      return {static_cast<float>(c) * BattleMapController::kTileSize,
              static_cast<float>(r) * BattleMapController::kTileSize, 0.0f};
  }
  // Callers test this with IsNoTile before using it as a place. The test looks only at x, so real
  // tiles must stay below column 200, where 200 x 50 already reaches the limit.
  return kNoTile;
}

int CheckedMaxDistance(const engine::Component& owner, int min_distance, int max_distance) {
  // Equal distances pass unchanged; a minimum of 4 with a maximum of 2 logs and gives 4.
  // DrawFreeGroundTile raises the reach in the same way but silently, as it has no owner to name.
  if (max_distance >= min_distance) return max_distance;
  owner.world().log().Warning("'" + owner.object().Path() + "': movable_max_distance " +
                              std::to_string(max_distance) + " is below movable_min_distance " +
                              std::to_string(min_distance) + "; it reads as " + std::to_string(min_distance));
  return min_distance;
}

}  // namespace game::enemy_kind
