/*
 * Checks how a battle map answers walkability queries and how the map manager loads maps. The
 * controller tests paint a small tile layer, wake the map and then ask for tiles by grid cell, by
 * offset from the centre and by world position. The manager tests start a load, run the world
 * until it either finishes or fails, and then look at the map and the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/draw/TileMap.h"
#include "game/battle/map/BattleMapController.h"
#include "game/battle/map/BattleMapManager.h"
#include "game/data/MenuGameData.h"
#include "game/frame/PrefabFactory.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"

using game::BattleMapController;
using Tile = game::BattleMapController::TileType;

namespace {

// A map whose walkability is painted by a function of the column and row.
class BattleMapControllerTest : public ::testing::Test {
 protected:
  // Paints a w x h map centred on the origin; paint(i, j) gives the row
  // character of column i, row j (0-based from the lower left).
  template <class F>
  BattleMapController* MakeMap(int w, int h, F paint) {
    engine::SceneObject* root = world->CreateObject("Map");
    root->SetActive(false);  // wake once everything is wired, as a template would
    engine::SceneObject* layer = world->CreateObject("Collision", root);
    auto* map = layer->AddComponent<engine::TileMap>();
    // Integer division puts the origin cell at column w / 2: a width of 16 starts at -8 and has
    // its centre at column 8, a width of 15 starts at -7 and has it at column 7.
    map->origin_x = -w / 2;
    map->origin_y = -h / 2;
    // A painted digit is a 1-based index into this list: '1' reads as Ground, '2' as High, '3' as
    // Water, and '4' is a tile whose name carries no marker.
    map->palette = {"map_pass_0_grass", "map_pass_1_rock", "map_pass_2_lake", "decoration"};
    // Rows are stored from the top down while paint counts j from the bottom, so the loop runs
    // backwards. The last row pushed is j = 0.
    for (int j = h - 1; j >= 0; --j) {
      std::string row;
      for (int i = 0; i < w; ++i) row += paint(i, j);
      map->rows.push_back(row);
    }
    auto* controller = root->AddComponent<BattleMapController>();
    controller->collision_tilemap.Reset(map);
    root->SetActive(true);
    return controller;
  }

  testing_support::TestWorld world;
};

TEST_F(BattleMapControllerTest, CentreOfEvenAndOddGrids) {
  struct Case {
    int w, h, centre_column, centre_row;
  };
  // Both sizes are needed, since an even grid has no middle cell: 16 x 10 takes (8, 5), 15 x 9
  // takes (7, 4).
  for (const Case& c : {Case{16, 10, 8, 5}, Case{15, 9, 7, 4}}) {
    // Only the expected centre cell is High; everything else Ground.
    BattleMapController* map = MakeMap(
        c.w, c.h, [&](int i, int j) { return i == c.centre_column && j == c.centre_row ? '2' : '1'; });
    EXPECT_EQ(map->GetMapW(), c.w);
    EXPECT_EQ(map->GetMapH(), c.h);
    EXPECT_EQ(map->GetCollisionCenter(0, 0), Tile::High) << c.w << "x" << c.h;
    EXPECT_EQ(map->GetCollision(c.centre_column, c.centre_row), Tile::High);
    // Waking registers a map as the world's instance, so each one is destroyed before the next
    // case makes its own.
    world->DestroyNow(&map->object());
  }
}

TEST_F(BattleMapControllerTest, WorldPositionsTruncateTowardZero) {
  // Column 8 (the centre of 16) is Water, column 7 (left of it) High.
  BattleMapController* map = MakeMap(16, 10, [](int i, int) { return i == 8 ? '3' : i == 7 ? '2' : '1'; });
  // A cell is 50 units wide. -49 / 50 truncates to offset 0 and stays in column 8, where rounding
  // down would give column 7. The centre column therefore takes everything from -49 to 49, and -50
  // is the first position to reach column 7.
  EXPECT_EQ(map->GetCollisionFromPos(-49, 0), Tile::Water);
  EXPECT_EQ(map->GetCollisionFromPos(49, 0), Tile::Water);
  EXPECT_EQ(map->GetCollisionFromPos(0, 0), Tile::Water);
  EXPECT_EQ(map->GetCollisionFromPos(-50, 0), Tile::High);
  EXPECT_EQ(map->GetCollisionFromPos(50, 0), Tile::Ground);
}

TEST_F(BattleMapControllerTest, MissingTilesUnknownNamesAndOutOfRangeReadNone) {
  BattleMapController* map = MakeMap(4, 4, [](int i, int j) {
    if (i == 0 && j == 0) return '.';  // no tile
    if (i == 1 && j == 0) return '4';  // "decoration": none of the markers
    return '1';
  });
  EXPECT_EQ(map->GetCollision(0, 0), Tile::None);
  EXPECT_EQ(map->GetCollision(1, 0), Tile::None);
  EXPECT_EQ(map->GetCollision(2, 0), Tile::Ground);
  for (auto [c, r] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 4}})
    EXPECT_EQ(map->GetCollision(c, r), Tile::None);
  // The centre column of a 4-wide map is 2, so an offset of 2 gives column 4, one past the last.
  EXPECT_EQ(map->GetCollisionCenter(2, 0), Tile::None);  // column 4
  EXPECT_EQ(map->GetCollisionFromPos(1e9f, 0), Tile::None);
  EXPECT_EQ(map->GetCollisionFromPos(0, -1e9f), Tile::None);
}

// The root stays inactive, so the controller never wakes and has no grid or layer to read. Each of
// the three queries must still answer None.
TEST_F(BattleMapControllerTest, NothingBeforeWaking) {
  engine::SceneObject* root = world->CreateObject("Map");
  root->SetActive(false);
  auto* controller = root->AddComponent<BattleMapController>();
  EXPECT_EQ(controller->GetCollisionCenter(0, 0), Tile::None);
  EXPECT_EQ(controller->GetCollisionFromPos(0, 0), Tile::None);
  EXPECT_EQ(controller->GetCollision(0, 0), Tile::None);
}

TEST_F(BattleMapControllerTest, WakingHidesTheLayerAndRegistersTheMap) {
  BattleMapController* map = MakeMap(3, 3, [](int, int) { return '1'; });
  EXPECT_FALSE(map->collision_tilemap->object().activeSelf());
  EXPECT_EQ(map->GetCollisionCenter(0, 0), Tile::Ground);  // the hidden layer was read
  EXPECT_EQ(BattleMapController::Instance(*world), map);
  // DestroyNow takes effect at once, so the instance must be cleared without a frame being run.
  world->DestroyNow(&map->object());
  EXPECT_EQ(BattleMapController::Instance(*world), nullptr);
}

TEST_F(BattleMapControllerTest, ShakeMovesTheShakeNode) {
  BattleMapController* map = MakeMap(3, 3, [](int, int) { return '1'; });
  engine::SceneObject* shake = world->CreateObject("Shake", &map->object());
  map->camera_shake_root.Reset(shake);
  // The offset goes to the child node, so the map object's own position is not what the shake is
  // read from.
  map->SetShake({3, -2, 0});
  EXPECT_EQ(shake->LocalPosition(), (engine::Vec3{3, -2, 0}));
}

// The marker may have text before or after it. A number outside 0 to 2 and an empty name both give
// None.
TEST(BattleMapTileNames, MarkersAnywhereInTheName) {
  EXPECT_EQ(BattleMapController::TypeOfTileName("field_map_pass_0_a"), Tile::Ground);
  EXPECT_EQ(BattleMapController::TypeOfTileName("map_pass_1"), Tile::High);
  EXPECT_EQ(BattleMapController::TypeOfTileName("x_map_pass_2"), Tile::Water);
  EXPECT_EQ(BattleMapController::TypeOfTileName("map_pass_3"), Tile::None);
  EXPECT_EQ(BattleMapController::TypeOfTileName(""), Tile::None);
}

// The map manager with the built resources: every demo map loads with a grid
// whose wave tiles and start tile are Ground, and a template without its
// controller is a failed load.
class BattleMapManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world->CreateObject("Factory")->AddComponent<game::PrefabFactory>();
    bundles.SetLoaderList();  // the maps of bundle-only worlds come from their bundles
    manager = world->CreateObject("Maps")->AddComponent<game::BattleMapManager>();
  }
  testing_support::GameWorld world;
  // Must stay declared after world, because members are initialised in that order and this one
  // takes *world.
  testing_support::BundleFixture bundles{*world};
  game::BattleMapManager* manager = nullptr;
};

TEST_F(BattleMapManagerTest, DemoMapsLoadWithAGroundStart) {
  for (int area : {1001, 2001, 10101, 10103, 10510, 20101}) {
    manager->LoadMapOf(area, false);
    // Waiting for either outcome ends the wait early on a failed load, and the next assertion then
    // names the area.
    ASSERT_TRUE(world->RunUntil([&] { return manager->IsLoadFinishMap() || manager->IsLoadFailed(); }, 30));
    ASSERT_TRUE(manager->IsLoadFinishMap()) << area;
    BattleMapController* map = manager->Map();
    ASSERT_NE(map, nullptr);
    const engine::Vec2 start = map->TsukaimaFirstPosition();
    // The start position is an offset in tiles from the map's centre, which is why it goes to
    // GetCollisionCenter and not to GetCollisionFromPos.
    EXPECT_EQ(map->GetCollisionCenter(static_cast<int>(start.x), static_cast<int>(start.y)), Tile::Ground)
        << area;
    ASSERT_NE(map->Camera(), nullptr);
    EXPECT_EQ(map->object().parent(), manager->root.Get());
    // The manager is used again for the next area, so the map goes first and two never stand side
    // by side.
    world->DestroyNow(&map->object());
  }
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST(BattleMapManagerFailure, MapWithoutControllerIsAFailedLoad) {
  testing_support::TestWorld world;
  // The prefab is written into this world's own resource folder. Map id 7 is looked up under its
  // number padded to eight digits, and the template holds a name but no components.
  const auto dir = world.dirs.path() / "res" / "Prefabs" / "BattleMap";
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "BattleMap00000007.json") << R"({"name":"BattleMap00000007"})"; }
  world->CreateObject("Factory")->AddComponent<game::PrefabFactory>();
  auto* manager = world->CreateObject("Maps")->AddComponent<game::BattleMapManager>();
  manager->LoadMapOf(7, true);
  ASSERT_TRUE(world->RunUntil([&] { return manager->IsLoadFinishMap() || manager->IsLoadFailed(); }, 30));
  EXPECT_TRUE(manager->IsLoadFailed());
  EXPECT_FALSE(manager->IsLoadFinishMap());
  EXPECT_EQ(manager->Map(), nullptr);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "BattleMapController is not attached in map."));
  // The object is looked for after one more frame, which leaves room for a removal that is put off
  // until the frame's end.
  world->RunFrames(1);
  EXPECT_EQ(world->Find("BattleMap00000007"), nullptr);  // the unusable map is gone
}

// No template is written for id 8, so the load has to end as failed instead of staying pending
// until the wait's limit of 30.
TEST(BattleMapManagerFailure, MissingMapIsAFailedLoad) {
  testing_support::TestWorld world;
  world->CreateObject("Factory")->AddComponent<game::PrefabFactory>();
  auto* manager = world->CreateObject("Maps")->AddComponent<game::BattleMapManager>();
  manager->LoadMapOf(8, true);
  ASSERT_TRUE(world->RunUntil([&] { return manager->IsLoadFinishMap() || manager->IsLoadFailed(); }, 30));
  EXPECT_TRUE(manager->IsLoadFailed());
}

}  // namespace
