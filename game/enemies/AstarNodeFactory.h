#pragma once
#include <functional>
#include <vector>

#include "game/battle/EnemyDirection.h"
#include "game/battle/map/BattleMapController.h"
#include "game/data/MstTypes.h"

namespace engine {
class World;
}

namespace game {

class EnemyObject;

// One tile of a search: the node it was reached from (an index into the
// factory's pool, -1 for none), its tile and the cost of entering it.
struct AstarNode {
  int prev = -1;
  int x = 0;
  int y = 0;
  int cost = 1;
  bool open = true;  // on the open list (else closed)
};

// The walking enemies' grid search for the first step towards a tile. Not a
// textbook A*: there is no distance estimate; the open list is scanned in
// insertion order for the lowest own step cost (strict less-than from a bound
// of 9999, so the earliest of equal nodes wins and a tile costing 9999 or
// more is never picked), neighbours are tried down, up, left, right, the
// map's border tiles are never entered, and a tile other enemies are heading
// for costs one more per such enemy. A node's total is its cost times the
// length of its prev chain.
//
// Held by the World (world.State<AstarNodeFactory>()); its node pool, lists
// and congestion grid are reused, so a search allocates nothing once they
// have grown to the map.
class AstarNodeFactory {
 public:
  using TileLookup = std::function<BattleMapController::TileType(int x, int y)>;
  static constexpr int kBlockedCost = 9999;
  // The neighbour offsets in the order they are tried: down, up, left, right.
  static constexpr TileOffset around[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

  // Whether a pass type may enter a tile: Walk needs Ground, Swim Water, Fly
  // any tile but None, None nothing.
  static bool IsTileTypeMatch(PassType pass, BattleMapController::TileType tile);
  // The path cost of entering a tile before congestion: 1 for a tile that is
  // not None when the master pass type is Walk, Fly or Swim, else 9999.
  static int GetCost(PassType master_pass, BattleMapController::TileType tile);

  // The first step from (sx, sy) towards (gx, gy) for `self` (its pass type
  // `pass` decides the tiles it may enter; `master_pass` the cost and
  // congestion), on a map of map_w x map_h tiles counted from its centre.
  // NONE when the goal is the start, cannot be reached, or pass is None.
  EnemyDirection GetShortestPath(engine::World& world, const EnemyObject& self, PassType pass,
                                 PassType master_pass, const TileLookup& tile_at, int sx, int sy, int gx,
                                 int gy, int map_w, int map_h);

  // Nodes of the last search (for tests): the pool and the totals.
  const std::vector<AstarNode>& Nodes() const { return nodes_; }
  int GetTotalCost(int node) const;

 private:
  int Depth(int node) const;
  int Create(int prev, int x, int y, int cost);
  // The pick of the open list (index into open_), -1 for none: the first
  // node of the lowest cost below the blocked cost.
  int GetLowestCostNodeFromList();
  EnemyDirection GetNextDirFromPath(int start, int path) const;
  void FillCongestion(engine::World& world, const EnemyObject& self, PassType master_pass, int map_w,
                      int map_h);
  std::size_t TileIndex(int x, int y) const {
    return static_cast<std::size_t>((x + map_w_ / 2) * map_h_ + (y + map_h_ / 2));
  }

  std::vector<AstarNode> nodes_;
  // Each node's depth as last counted, valid while its mark equals the
  // search's chain version (which moves whenever a node takes a new prev).
  mutable std::vector<int> depth_;
  mutable std::vector<unsigned> depth_mark_;
  unsigned chains_version_ = 1;
  // The open list in the order nodes joined it, each with its cost (a node's
  // cost never changes), so that a pick reads no node.
  struct Open {
    int node;
    int cost;
  };
  std::vector<Open> open_;
  // How many leading entries of open_ are known to cost more than 1: a pick
  // looks for the first node at 1 from there. Picks only remove entries and
  // new ones join at the end, so the prefix stays true.
  std::size_t open_dear_ = 0;
  // Per tile of the map, column-major from the map's corner: the enemies
  // heading for it, and for this search (valid where the marks equal
  // search_mark_) its node and its type as the lookup answered it, so that
  // each tile is looked up once a search.
  struct TileState {
    int congestion = 0;
    int node = -1;
    unsigned node_mark = 0;
    unsigned type_mark = 0;
    BattleMapController::TileType type{};
  };
  std::vector<TileState> tiles_;
  std::vector<std::size_t> congested_;  // the tiles whose congestion is not 0
  unsigned search_mark_ = 0;
  int map_w_ = 0;
  int map_h_ = 0;
};

}  // namespace game
