#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Math.h"
#include "game/battle/map/BattleMapController.h"
#include "game/enemies/EnemyKindSupport.h"
#include "tests/support/game/AreaBattle.h"

using Tile = game::BattleMapController::TileType;

namespace {

// The target-tile draw on the map of area 10103 (13 x 17 tiles, a pond of
// Water in rows 0 and 1), the familiar standing at its start (0, -5).
TEST(DrawFreeGroundTile, GivesOnlyFreeGroundOutsideTheCentralSquareWithinReach) {
  kind_test::AreaBattle b(10103);
  ASSERT_TRUE(b.Ready());
  const auto* map = game::BattleMapController::Instance(*b.world);
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->GetCollisionCenter(3, 1), Tile::Water);
  b.FamiliarAt(0, -5);
  ASSERT_EQ(map->GetCollisionCenter(0, -5), Tile::Ground);

  struct Case {
    const char* what;
    int tile_x, tile_y, min, max;
    int reach;  // the reach the draw keeps to
    bool found;
  };
  const Case cases[] = {
      {"the kinds' draw around the centre", 0, 0, 2, 7, 7, true},
      {"the worm's draw from a corner", -5, 6, 1, 7, 7, true},
      {"a maximum below the minimum reads as the minimum", 0, 0, 3, 1, 3, true},
      {"a maximum below the minimum near the centre ends", 1, 0, 5, 0, 5, true},
      {"no minimum, no reach: the tile itself", 2, 4, 0, 0, 0, true},
      {"no reach on Water: 10 misses", 3, 1, 0, 0, 0, false},
      {"no reach on High ground", 6, 5, 0, 0, 0, false},
      {"no reach on the familiar's tile", 0, -5, 0, 0, 0, false},
      {"no reach off the map", 40, 40, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int found = 0;
    for (int draw = 0; draw < 200; ++draw) {
      const engine::Vec3 p = game::enemy_kind::DrawFreeGroundTile(*b.world, c.tile_x, c.tile_y, c.min, c.max);
      if (!c.found) {
        EXPECT_EQ(p, game::enemy_kind::kNoTile);
        EXPECT_TRUE(game::enemy_kind::IsNoTile(p));
        break;
      }
      // Off the map or on Water ten times in a row: a miss, now and then.
      if (game::enemy_kind::IsNoTile(p)) continue;
      ++found;
      const int col = engine::TruncToInt(p.x / 50.0f);
      const int row = engine::TruncToInt(p.y / 50.0f);
      const engine::Vec3 centre{col * 50.0f, row * 50.0f, 0.0f};
      EXPECT_EQ(p, centre) << "the tile's centre";
      EXPECT_FALSE(std::abs(col) < c.min && std::abs(row) < c.min) << col << "," << row;
      EXPECT_LE(std::abs(col - c.tile_x), c.reach);
      EXPECT_LE(std::abs(row - c.tile_y), c.reach);
      EXPECT_EQ(map->GetCollisionCenter(col, row), Tile::Ground) << col << "," << row;
      EXPECT_FALSE(col == 0 && row == -5) << "the familiar's tile";
    }
    if (c.found) {
      EXPECT_GT(found, 150);
    }
  }
}

}  // namespace
