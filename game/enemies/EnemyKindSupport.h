#pragma once
#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "game/battle/EnemyDirection.h"

namespace engine {
class ParticleSystem;
class World;
}  // namespace engine

namespace game {

class BattleCharObject;
class BattleObject;
class BattleTsukaimaObject;
class EnemyActionSelector;
class EnemyAnimeController;

// Small helpers shared by the enemy kinds with a repertoire.
namespace enemy_kind {

// A count modulo n, where a modulo of 0 is the count itself.
inline int Mod(int count, int n) { return n == 0 ? count : count % n; }

// count / steps as a real; a span of no steps reads 0.
inline float Ratio(int count, int steps) {
  return steps == 0 ? 0.0f : static_cast<float>(count) / static_cast<float>(steps);
}

// Lerp with its fraction held to 0..1.
inline float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// Queues a bullet through the bullet manager; when it is made and is a
// moving bullet, its first course and speed (and, when speed_factor is
// positive, its per-step speed factor) are set. Nothing without a manager.
void QueueMovingBullet(engine::World& world, int attack_id, float x, float y, float high,
                       BattleCharObject* author, BattleObject* parent, float degree, float speed,
                       float speed_factor = 0.0f);
// Queues a bullet with its template's own motion.
void QueueBullet(engine::World& world, int attack_id, float x, float y, float high, BattleCharObject* author,
                 BattleObject* parent);

// Whether a live bullet of that attack id is on the field (active and enabled).
bool IsBulletLive(engine::World& world, int attack_id);

// The degrees of the direction from (x0, y0) to (x1, y1).
float DegreeTo(float x0, float y0, float x1, float y1);

// Warns once (through `warned`) that the owner's template lacks its lottery
// and gives the selector or null.
EnemyActionSelector* SelectorOf(const engine::Component& owner, EnemyActionSelector* selector, bool& warned);

// The curve at t; an empty curve reads 0 and warns once through `warned`.
float EvaluateCurve(const engine::Component& owner, const engine::Curve& curve, const char* name, float t,
                    bool& warned);

// The extra clips of one mode by direction.
struct DirectionClips {
  int up;
  int down;
  int left;
  int right;
};
// Plays the clip of dir (restarted when restart); NONE, or no controller, plays nothing.
void PlayDirectionClip(EnemyAnimeController* anime, EnemyDirection dir, DirectionClips clips, bool restart);

// Switches a run effect's emission; a missing effect warns once through `warned`.
void SetRunEffect(const engine::Component& owner, engine::ParticleSystem* effect, bool on, bool& warned);
// What DrawFreeGroundTile gives when it finds no tile; a result whose x is
// at least kNoTileX is no place.
inline constexpr float kNoTileX = 9999.0f;
inline constexpr engine::Vec3 kNoTile{10000.0f, 0.0f, 0.0f};
inline bool IsNoTile(const engine::Vec3& p) { return p.x >= kNoTileX; }

// The target-tile draw of the kinds that leave the grid walk: up to 10
// tries, each a column and a row drawn within max_distance of (tile_x,
// tile_y) on both axes (closed ranges), drawn again while both lie within
// min_distance of the map's centre (|c| and |r| below it), kept when the map's tile
// there is Ground and no familiar stands on it. The world point of the tile
// (c x 50, r x 50, 0), or kNoTile after 10 misses or without a map. A
// max_distance below min_distance reads as min_distance (the caller logs it).
engine::Vec3 DrawFreeGroundTile(engine::World& world, int tile_x, int tile_y, int min_distance,
                                int max_distance);

// The max distance a kind reads from its designer fields: one below the
// minimum is logged (once, at the kind's Init) and read as the minimum,
// else the redraw around the map's centre could never end.
int CheckedMaxDistance(const engine::Component& owner, int min_distance, int max_distance);

}  // namespace enemy_kind
}  // namespace game
