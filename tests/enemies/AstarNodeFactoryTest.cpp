#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "game/enemies/AstarNodeFactory.h"
#include "tests/enemies/EnemyTestSupport.h"

using enemy_test::EnemyWorld;
using game::AstarNodeFactory;
using game::EnemyDirection;
using game::PassType;
using Tile = game::BattleMapController::TileType;
using nlohmann::json;

namespace {

// A 9 x 9 map of Ground (tiles -4..4 from the centre) with Water at x 2..3, y -1..0.
Tile DemoTile(int x, int y) {
  if (std::abs(x) > 4 || std::abs(y) > 4) return Tile::None;
  if (x >= 2 && x <= 3 && y >= -1 && y <= 0) return Tile::Water;
  return Tile::Ground;
}

class AstarNodeFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override { w.SetTable("MstEnemy", json::array({{{"mst_id", 1010}, {"hplvmax", 1010}}})); }
  // A registered enemy heading for (x, y).
  game::EnemyObject* HeadingFor(int x, int y) {
    game::EnemyObject* e = w.Spawn(1010, EnemyWorld::Row(0, -3, 1, 1, 1));
    e->state = game::EnemyObject::EnemyObjectState::CONTROLABLE;
    e->nextTileX = x;
    e->nextTileY = y;
    return e;
  }
  EnemyDirection Search(int sx, int sy, int gx, int gy, PassType pass = PassType::Walk) {
    return search.GetShortestPath(*w, *self, pass, pass, DemoTile, sx, sy, gx, gy, 9, 9);
  }
  int CostOf(int x, int y) const {
    for (const auto& n : search.Nodes())
      if (n.x == x && n.y == y) return n.cost;
    return -1;
  }

  EnemyWorld w;
  game::EnemyObject* self = w.Add<game::EnemyObject>("self");  // not registered
  AstarNodeFactory search;
};

TEST_F(AstarNodeFactoryTest, FirstStepsOnTheDemoMap) {
  struct Case {
    int sx, sy, gx, gy;
    PassType pass;
    EnemyDirection expected;
    const char* why;
  };
  const Case cases[] = {
      {0, 0, 0, 0, PassType::Walk, EnemyDirection::NONE, "the start is the goal"},
      {0, 0, 2, 0, PassType::Walk, EnemyDirection::NONE, "a Water goal is never reached walking"},
      {0, 0, 2, 0, PassType::Swim, EnemyDirection::NONE, "a swimmer cannot leave its Ground start"},
      {0, 0, 2, 0, PassType::Fly, EnemyDirection::RIGHT, "a flyer crosses"},
      {0, 0, 0, 3, PassType::Walk, EnemyDirection::UP, "straight up"},
      {0, 0, 0, -3, PassType::Walk, EnemyDirection::DOWN, "straight down"},
      {0, 0, 1, 1, PassType::Walk, EnemyDirection::UP, "up is opened before right"},
      {0, 0, -2, 0, PassType::Walk, EnemyDirection::LEFT, "left"},
      {0, 0, 4, 0, PassType::Walk, EnemyDirection::NONE, "a border tile is never entered"},
      {0, 0, 0, 3, PassType::None, EnemyDirection::NONE, "pass type None enters nothing"},
  };
  for (const Case& c : cases) EXPECT_EQ(Search(c.sx, c.sy, c.gx, c.gy, c.pass), c.expected) << c.why;
}

TEST_F(AstarNodeFactoryTest, BordersAreNeverEnteredAndAWalkerGoesAroundTheWater) {
  EXPECT_EQ(Search(1, 0, 3, 1), EnemyDirection::UP) << "around the Water patch";
  EXPECT_EQ(Search(-3, -3, 3, 3), EnemyDirection::UP);
  for (const auto& n : search.Nodes()) {
    EXPECT_LT(std::abs(n.x), 4);
    EXPECT_LT(std::abs(n.y), 4);
  }
}

TEST_F(AstarNodeFactoryTest, ATileTwoWalkersHeadForCostsThreeWalkingAndOneFlying) {
  HeadingFor(0, 1);
  HeadingFor(0, 1);
  Search(0, 0, 0, 3, PassType::Walk);
  EXPECT_EQ(CostOf(0, 1), 3);
  EXPECT_EQ(CostOf(1, 0), 1);
  Search(0, 0, 0, 3, PassType::Fly);
  EXPECT_EQ(CostOf(0, 1), 1);
}

TEST_F(AstarNodeFactoryTest, ASearchReusesItsPool) {
  Search(-3, -3, 3, 3);
  const std::size_t capacity = search.Nodes().capacity();
  const auto* data = search.Nodes().data();
  Search(-3, -3, 3, 3);
  EXPECT_EQ(search.Nodes().capacity(), capacity);
  EXPECT_EQ(search.Nodes().data(), data) << "the second search makes no new pool";
}

// The depths the search keeps between its counts match a fresh walk of the
// prev links at the end of searches on varied maps, where congested tiles
// make nodes take cheaper prevs (a chain that loops counts to its bound).
TEST_F(AstarNodeFactoryTest, KeptDepthsMatchAFreshWalkOfThePrevLinks) {
  std::mt19937 random(7);
  static Tile tiles[9][9];
  const auto tile_at = [](int x, int y) {
    if (std::abs(x) > 4 || std::abs(y) > 4) return Tile::None;
    return tiles[x + 4][y + 4];
  };
  int reopened = 0;
  for (int round = 0; round < 60; ++round) {
    for (auto& column : tiles)
      for (Tile& t : column) {
        const unsigned roll = random() % 10;
        t = roll < 7 ? Tile::Ground : roll < 9 ? Tile::Water : Tile::None;
      }
    for (int k = 0; k < 4; ++k)
      HeadingFor(static_cast<int>(random() % 7) - 3, static_cast<int>(random() % 7) - 3);
    const int sx = static_cast<int>(random() % 7) - 3, sy = static_cast<int>(random() % 7) - 3;
    const int gx = static_cast<int>(random() % 7) - 3, gy = static_cast<int>(random() % 7) - 3;
    tiles[sx + 4][sy + 4] = Tile::Ground;
    search.GetShortestPath(*w, *self, PassType::Walk, PassType::Walk, tile_at, sx, sy, gx, gy, 9, 9);
    const auto& nodes = search.Nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      int depth = 0;
      for (int n = nodes[i].prev; n >= 0 && depth <= static_cast<int>(nodes.size()); n = nodes[n].prev)
        ++depth;
      ASSERT_EQ(search.GetTotalCost(static_cast<int>(i)), nodes[i].cost * depth)
          << "round " << round << ", node " << i;
      if (nodes[i].prev >= 0 && nodes[i].prev > static_cast<int>(i)) ++reopened;
    }
  }
  EXPECT_GT(reopened, 0) << "some node took a later node as its prev";
}

// A search on a factory that has searched before answers as one on a fresh
// factory: same step, same nodes, while the enemies' heading tiles, the map's
// tiles and its size change between searches (the grids it keeps must carry
// nothing from one search to the next).
TEST_F(AstarNodeFactoryTest, AKeptFactorySearchesAsAFreshOne) {
  std::mt19937 random(11);
  static Tile tiles[9][9];
  static int size = 9;
  const auto tile_at = [](int x, int y) {
    if (std::abs(x) > size / 2 || std::abs(y) > size / 2) return Tile::None;
    return tiles[x + 4][y + 4];
  };
  std::vector<game::EnemyObject*> heading;
  for (int round = 0; round < 80; ++round) {
    size = round % 3 == 2 ? 7 : 9;
    const int half = size / 2 - 1;
    const auto any = [&] { return static_cast<int>(random() % (2 * half + 1)) - half; };
    for (auto& column : tiles)
      for (Tile& t : column) t = random() % 10 < 8 ? Tile::Ground : Tile::Water;
    if (heading.size() < 6) heading.push_back(HeadingFor(0, 0));
    for (game::EnemyObject* e : heading) {
      e->nextTileX = any();
      e->nextTileY = any();
    }
    const int sx = any(), sy = any(), gx = any(), gy = any();
    tiles[sx + 4][sy + 4] = Tile::Ground;
    const PassType pass = round % 5 == 4 ? PassType::Fly : PassType::Walk;
    AstarNodeFactory fresh;
    const EnemyDirection kept_step =
        search.GetShortestPath(*w, *self, pass, pass, tile_at, sx, sy, gx, gy, size, size);
    const EnemyDirection fresh_step =
        fresh.GetShortestPath(*w, *self, pass, pass, tile_at, sx, sy, gx, gy, size, size);
    ASSERT_EQ(kept_step, fresh_step) << "round " << round;
    ASSERT_EQ(search.Nodes().size(), fresh.Nodes().size()) << "round " << round;
    for (std::size_t i = 0; i < fresh.Nodes().size(); ++i) {
      const game::AstarNode &a = search.Nodes()[i], &b = fresh.Nodes()[i];
      ASSERT_TRUE(a.prev == b.prev && a.x == b.x && a.y == b.y && a.cost == b.cost && a.open == b.open)
          << "round " << round << ", node " << i;
    }
  }
}

}  // namespace
