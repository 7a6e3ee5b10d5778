#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"

namespace engine {
class World;
}

namespace game {

struct MstAttack;
class BattleCharObject;
class BattleObject;
class BulletObject;
struct BulletHitShape;

// The one place where hits are decided. Once per fixed step, in every battle
// state, it tests every live bullet against the familiars and then against
// the enemies, calls their damage, recovery and buff operations, and then
// creates the bullets requested during the step. The battle scene's service
// while its object lives.
class BulletManager : public engine::WorldService<BulletManager> {
 public:
  // Receives the created bullet, or null when nothing could be created.
  using OnFinishCreateBullet = std::function<void(BulletObject*)>;
  // Fills out with the current targets in their order (out is empty on entry).
  using TargetSource = std::function<void(std::vector<BattleCharObject*>& out)>;

  struct BulletCreateRequest {
    int mst_id = 0;
    float x = 0;
    float y = 0;
    float high = 0;
    engine::Ref<BattleCharObject> author;
    engine::Ref<BattleObject> parent;
    std::int64_t forceUniqueID = 0;  // 0: none
    OnFinishCreateBullet onFinish;
  };

  void Awake() override;
  // The hit pass, then the queued requests.
  void FixedUpdate() override;

  // Queues a bullet; it is created right after the next hit pass (in the
  // same step when asked during the pass or while requests are served).
  void CreateForBullet(int mst_id, float x, float y, float high, BattleCharObject* author,
                       BattleObject* parent, std::int64_t forced_id, OnFinishCreateBullet on_finish = {});
  // Called only by a bullet's start and its return to the factory.
  void AddBullet(BulletObject* bullet);
  void RemoveBullet(BulletObject* bullet);

  // Every live bullet in CONTROLABLE, within its active frames and with a
  // radius, is tried against the familiars and then the enemies.
  void HitPass();
  // Creates every queued bullet, oldest first, including the ones queued
  // while serving.
  void ServeRequests();

  // The live bullets, oldest first. Entries of bullets that ended since the
  // last look are dropped here, in one walk (outside the pass, which walks
  // the list by index: there they read as empty).
  const std::vector<engine::Ref<BulletObject>>& BulletList();
  std::size_t RequestCount() const { return requests_.size() - served_; }
  // The queued requests not yet served, oldest first.
  std::span<const BulletCreateRequest> PendingRequests() const {
    return {requests_.data() + served_, RequestCount()};
  }

  // Where the pass finds its targets in order. Unset, the pass reads the
  // familiars of BattleTsukaimaManager and the enemies of BattleEnemyManager
  // (no targets of a side whose manager is missing); tools and tests may set
  // their own.
  TargetSource familiar_source;
  TargetSource enemy_source;

  // Bullet-circle tests the hit passes have made so far (for benchmarks).
  std::uint64_t PairTests() const { return pair_tests_; }

 private:
  // One side's collision circles in world units, gathered once per pass and
  // again after any effect has run (an effect is the only code that runs
  // inside the pass, so only it can move a target or change its circles).
  struct TargetCircle {
    float x, y, r;
    std::uint32_t target;  // index into targets
  };
  struct TargetSide {
    std::vector<BattleCharObject*> targets;  // in the pass's order, reused each step
    std::vector<TargetCircle> circles;       // by target, then by circle
    std::vector<std::uint32_t> first;        // first circle of each target; one more entry: the end
    // The circles at finite places in a grid of square cells, row by row
    // (cell_start[i] is the first of cell i's circles in cells, one more
    // entry: the end), and the largest radius: a shape is tried only against
    // the circles of the cells its reach and that radius cover, and the
    // circles of a row's neighbouring cells lie in one run. Made when first
    // asked for after the circles were gathered, with cells about half the
    // asking shape's window wide. Circles beyond the grid lie in its edge cells.
    std::vector<TargetCircle> cells;  // target holds the circle's index here
    std::vector<std::uint32_t> cell_start;
    std::vector<float> scratch;  // for the grid's bounds when circles lie far apart
    float max_radius = 0;
    float origin_x = 0, origin_y = 0;  // the first cell's low corner
    float per_cell = 1;                // 1 / the cell's side
    int columns = 0, rows = 0;
    float low_x = 0, high_x = 0, low_y = 0, high_y = 0;  // where the finite circles lie
    bool grid_ready = false;
  };

  // Every circle of the side from `from` on that the shape touches, in order:
  // the same circles as trying them all in order.
  void Touched(const BulletHitShape& shape, TargetSide& side, std::size_t from,
               std::vector<std::uint32_t>& out);
  // Makes the side's grid for shapes of about that reach.
  static void BuildGrid(TargetSide& side, float reach);
  static bool Placed(const TargetCircle& c);

  // Tries the bullet's shape against every circle of one side: a target is
  // touched (once per pass) by its first circle that touches.
  void SidePass(BulletObject& bullet, const MstAttack& row, const BulletHitShape& shape, TargetSide& side,
                bool familiar);
  bool PassesFilters(const BulletObject& bullet, const MstAttack& row, const BattleCharObject* author,
                     const BattleCharObject& target) const;
  // Runs the row's effect on the target; false when the row has none there.
  static bool ApplyEffect(BulletObject& bullet, const MstAttack& row, BattleCharObject& target,
                          bool familiar);
  void AfterHit(BulletObject& bullet, const MstAttack& row);
  // The familiar: one circle at its position with its first radius (0 when
  // it has none). An enemy: one circle per marker around its damage position.
  void RebuildShapes();
  // Drops the emptied entries, keeping the order, and renews every slot.
  void Compact();

  std::vector<engine::Ref<BulletObject>> bullet_list_;
  std::vector<BulletCreateRequest> requests_;
  std::size_t served_ = 0;
  bool in_pass_ = false;
  bool has_holes_ = false;  // emptied entries wait for Compact
  TargetSide familiars_;
  TargetSide enemies_;
  bool shapes_dirty_ = true;
  std::vector<std::uint32_t> touched_;  // reused by SidePass
  std::uint64_t pair_tests_ = 0;
};

}  // namespace game
