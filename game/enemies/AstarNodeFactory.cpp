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

int AstarNodeFactory::GetLowestCostNodeFromList() const {
  int best = -1;
  int best_cost = kBlockedCost;
  for (std::size_t i = 0; i < open_.size(); ++i) {
    const int cost = nodes_[static_cast<std::size_t>(open_[i])].cost;
    if (cost < best_cost) {
      best_cost = cost;
      best = static_cast<int>(i);
      // No open node costs less than 1 (the start, at 0, is the only entry
      // of the first pick and never opens again), so the first node at 1 is
      // the pick.
      if (cost <= 1) break;
    }
  }
  return best;
}

int& AstarNodeFactory::NodeAt(int x, int y) {
  // Callers pass tiles inside the map's border only.
  return tile_node_[static_cast<std::size_t>((x + map_w_ / 2) * map_h_ + (y + map_h_ / 2))];
}

void AstarNodeFactory::FillCongestion(engine::World& world, const EnemyObject&, PassType master_pass,
                                      int map_w, int map_h) {
  map_w_ = map_w;
  map_h_ = map_h;
  congestion_.assign(static_cast<std::size_t>(std::max(0, map_w) * std::max(0, map_h)), 0);
  tile_node_.assign(congestion_.size(), -1);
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
    ++congestion_[static_cast<std::size_t>(column * map_h + row)];
  }
}

int AstarNodeFactory::Congestion(int x, int y) const {
  const int column = x + map_w_ / 2;
  const int row = y + map_h_ / 2;
  if (column < 0 || column >= map_w_ || row < 0 || row >= map_h_) return 0;
  return congestion_[static_cast<std::size_t>(column * map_h_ + row)];
}

EnemyDirection AstarNodeFactory::GetShortestPath(engine::World& world, const EnemyObject& self, PassType pass,
                                                 PassType master_pass, const TileLookup& tile_at, int sx,
                                                 int sy, int gx, int gy, int map_w, int map_h) {
  nodes_.clear();
  depth_.clear();
  depth_mark_.clear();
  ++chains_version_;
  open_.clear();
  // A pass type that enters nothing would leave every tile at the blocked cost.
  if (pass == PassType::None || !tile_at) return EnemyDirection::NONE;
  FillCongestion(world, self, master_pass, map_w, map_h);
  const int start = Create(-1, sx, sy, 0);
  open_.push_back(start);
  const int start_column = sx + map_w / 2, start_row = sy + map_h / 2;
  if (start_column >= 0 && start_column < map_w && start_row >= 0 && start_row < map_h)
    NodeAt(sx, sy) = start;
  const int half_w = map_w / 2;
  const int half_h = map_h / 2;
  while (!open_.empty()) {
    const int pick = GetLowestCostNodeFromList();
    if (pick < 0) return EnemyDirection::NONE;  // every open tile is blocked
    const int n = open_[static_cast<std::size_t>(pick)];
    if (nodes_[static_cast<std::size_t>(n)].x == gx && nodes_[static_cast<std::size_t>(n)].y == gy)
      return GetNextDirFromPath(start, n);
    open_.erase(open_.begin() + pick);
    nodes_[static_cast<std::size_t>(n)].open = false;
    const int depth = Depth(n) + 1;
    for (const TileOffset& off : around) {
      const int x = nodes_[static_cast<std::size_t>(n)].x + off.x;
      const int y = nodes_[static_cast<std::size_t>(n)].y + off.y;
      if (!(-half_w < x && x < half_w && -half_h < y && y < half_h)) continue;
      const TileType tile = tile_at(x, y);
      if (!IsTileTypeMatch(pass, tile)) continue;
      const int cost = GetCost(master_pass, tile) + Congestion(x, y);
      const int total = cost * depth;
      int& known = NodeAt(x, y);
      if (known >= 0) {
        AstarNode& o = nodes_[static_cast<std::size_t>(known)];
        if (total < GetTotalCost(known)) {
          o.prev = n;
          ++chains_version_;  // the depths below o change
          if (!o.open) {      // a closed node reached more cheaply opens again
            o.open = true;
            open_.push_back(known);
          }
        }
        continue;
      }
      known = Create(n, x, y, cost);
      open_.push_back(known);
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
