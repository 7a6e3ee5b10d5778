#include "game/enemies/AstarNodeFactory.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"

namespace game {

using TileType = BattleMapController::TileType;

bool AstarNodeFactory::IsTileTypeMatch(PassType pass, TileType tile) {
  switch (pass) {
    case PassType::Walk:
      return tile == TileType::Ground;
    case PassType::Fly:
      return tile != TileType::None;
    case PassType::Swim:
      return tile == TileType::Water;
    default:
      return false;
  }
}

int AstarNodeFactory::GetCost(PassType master_pass, TileType tile) {
  const bool moves =
      master_pass == PassType::Walk || master_pass == PassType::Fly || master_pass == PassType::Swim;
  return tile != TileType::None && moves ? 1 : kBlockedCost;
}

int AstarNodeFactory::Create(int prev, int x, int y, int cost) {
  nodes_.push_back({prev, x, y, cost, true});
  depth_.push_back(0);
  depth_mark_.push_back(0);
  return static_cast<int>(nodes_.size()) - 1;
}

// The links from the node to the start. A count that reached the start is
// kept until some node takes a new prev; a later count stops at the first
// node on its way whose count is kept. A chain that runs into a loop ends at
// the bound, which grows with the pool, so it is counted afresh every time.
int AstarNodeFactory::Depth(int node) const {
  const auto at = [](int n) { return static_cast<std::size_t>(n); };
  if (depth_mark_[at(node)] == chains_version_) return depth_[at(node)];
  int depth = 0;
  int n = nodes_[at(node)].prev;
  for (; n >= 0 && depth <= static_cast<int>(nodes_.size()); n = nodes_[at(n)].prev) {
    if (depth_mark_[at(n)] == chains_version_) {
      depth += 1 + depth_[at(n)];
      n = -1;
      break;
    }
    ++depth;
  }
  if (n < 0) {
    depth_[at(node)] = depth;
    depth_mark_[at(node)] = chains_version_;
  }
  return depth;
}

int AstarNodeFactory::GetTotalCost(int node) const {
  return nodes_[static_cast<std::size_t>(node)].cost * Depth(node);
}

int AstarNodeFactory::GetLowestCostNodeFromList() {
  // No open node costs less than 1 (the start, at 0, is the only entry of
  // the first pick and never opens again), so the first node at 1 or less is
  // the pick; the entries before open_dear_ cost more.
  for (std::size_t i = open_dear_; i < open_.size(); ++i) {
    if (open_[i].cost <= 1) {
      open_dear_ = i;
      return static_cast<int>(i);
    }
  }
  open_dear_ = open_.size();
  // None at 1: the first of the lowest cost.
  int best = -1;
  int best_cost = kBlockedCost;
  for (std::size_t i = 0; i < open_.size(); ++i) {
    if (open_[i].cost < best_cost) {
      best_cost = open_[i].cost;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// The map's grids are kept between searches: the node grid is marked per
// search, and only the tiles counted last time are cleared of congestion.
void AstarNodeFactory::FillCongestion(engine::World& world, const EnemyObject&, PassType master_pass,
                                      int map_w, int map_h) {
  const std::size_t tiles = static_cast<std::size_t>(std::max(0, map_w) * std::max(0, map_h));
  if (map_w != map_w_ || map_h != map_h_ || tiles_.size() != tiles) {
    map_w_ = map_w;
    map_h_ = map_h;
    tiles_.assign(tiles, TileState{});
    congested_.clear();
  }
  for (const std::size_t t : congested_) tiles_[t].congestion = 0;
  congested_.clear();
  if (++search_mark_ == 0) {  // the marks wrapped: none may look current
    for (TileState& t : tiles_) t.node_mark = t.type_mark = 0;
    search_mark_ = 1;
  }
  if (master_pass == PassType::Fly) return;  // a flyer is slowed by no one
  const BattleEnemyManager* registry = BattleEnemyManager::Instance(world);
  if (registry == nullptr) return;
  using S = EnemyObject::EnemyObjectState;
  for (const auto& ref : registry->EnemyList()) {
    const EnemyObject* e = ref.Get();
    if (e == nullptr || !(e->state == S::APPEAR || e->state == S::CONTROLABLE || e->state == S::STUN))
      continue;
    const int column = e->nextTileX + map_w / 2;
    const int row = e->nextTileY + map_h / 2;
    if (column < 0 || column >= map_w || row < 0 || row >= map_h) continue;
    const std::size_t t = static_cast<std::size_t>(column * map_h + row);
    if (tiles_[t].congestion++ == 0) congested_.push_back(t);
  }
}

EnemyDirection AstarNodeFactory::GetShortestPath(engine::World& world, const EnemyObject& self, PassType pass,
                                                 PassType master_pass, const TileLookup& tile_at, int sx,
                                                 int sy, int gx, int gy, int map_w, int map_h) {
  nodes_.clear();
  depth_.clear();
  depth_mark_.clear();
  ++chains_version_;
  open_.clear();
  open_dear_ = 0;
  // A pass type that enters nothing would leave every tile at the blocked cost.
  if (pass == PassType::None || !tile_at) return EnemyDirection::NONE;
  FillCongestion(world, self, master_pass, map_w, map_h);
  const int start = Create(-1, sx, sy, 0);
  open_.push_back({start, 0});
  const int start_column = sx + map_w / 2, start_row = sy + map_h / 2;
  if (start_column >= 0 && start_column < map_w && start_row >= 0 && start_row < map_h) {
    TileState& t = tiles_[TileIndex(sx, sy)];
    t.node = start;
    t.node_mark = search_mark_;
  }
  // Whether a tile may be entered and what entering it costs, by type, for
  // the four types (any other value asks the rules).
  bool enters[4];
  int base_cost[4];
  for (int k = 0; k < 4; ++k) {
    enters[k] = IsTileTypeMatch(pass, static_cast<TileType>(k));
    base_cost[k] = GetCost(master_pass, static_cast<TileType>(k));
  }
  const int half_w = map_w / 2;
  const int half_h = map_h / 2;
  while (!open_.empty()) {
    const int pick = GetLowestCostNodeFromList();
    if (pick < 0) return EnemyDirection::NONE;  // every open tile is blocked
    const int n = open_[static_cast<std::size_t>(pick)].node;
    if (nodes_[static_cast<std::size_t>(n)].x == gx && nodes_[static_cast<std::size_t>(n)].y == gy)
      return GetNextDirFromPath(start, n);
    open_.erase(open_.begin() + pick);
    if (static_cast<std::size_t>(pick) < open_dear_) --open_dear_;
    nodes_[static_cast<std::size_t>(n)].open = false;
    const int depth = Depth(n) + 1;
    for (const TileOffset& off : around) {
      const int x = nodes_[static_cast<std::size_t>(n)].x + off.x;
      const int y = nodes_[static_cast<std::size_t>(n)].y + off.y;
      if (!(-half_w < x && x < half_w && -half_h < y && y < half_h)) continue;
      // Inside the border: the tile is on the map's grids.
      TileState& ts = tiles_[TileIndex(x, y)];
      if (ts.type_mark != search_mark_) {
        ts.type = tile_at(x, y);
        ts.type_mark = search_mark_;
      }
      const TileType tile = ts.type;
      const auto k = static_cast<unsigned>(tile);
      if (!(k < 4 ? enters[k] : IsTileTypeMatch(pass, tile))) continue;
      const int cost = (k < 4 ? base_cost[k] : GetCost(master_pass, tile)) + ts.congestion;
      const int total = cost * depth;
      const int known = ts.node_mark == search_mark_ ? ts.node : -1;
      if (known >= 0) {
        AstarNode& o = nodes_[static_cast<std::size_t>(known)];
        if (total < GetTotalCost(known)) {
          o.prev = n;
          ++chains_version_;  // the depths below o change
          if (!o.open) {      // a closed node reached more cheaply opens again
            o.open = true;
            open_.push_back({known, o.cost});
          }
        }
        continue;
      }
      const int made = Create(n, x, y, cost);
      ts.node = made;
      ts.node_mark = search_mark_;
      open_.push_back({made, cost});
    }
  }
  return EnemyDirection::NONE;
}

EnemyDirection AstarNodeFactory::GetNextDirFromPath(int start, int path) const {
  if (path < 0 || path == start) return EnemyDirection::NONE;
  int step = path;
  int guard = 0;
  while (nodes_[static_cast<std::size_t>(step)].prev != start) {
    step = nodes_[static_cast<std::size_t>(step)].prev;
    if (step < 0 || ++guard > static_cast<int>(nodes_.size())) return EnemyDirection::NONE;
  }
  const AstarNode& s = nodes_[static_cast<std::size_t>(start)];
  const AstarNode& t = nodes_[static_cast<std::size_t>(step)];
  if (t.x < s.x) return EnemyDirection::LEFT;
  if (t.x > s.x) return EnemyDirection::RIGHT;
  if (t.y < s.y) return EnemyDirection::DOWN;
  if (t.y > s.y) return EnemyDirection::UP;
  return EnemyDirection::NONE;
}

}  // namespace game
