/*
 * Checks TileMap, which turns painted text rows and a palette into tile names by cell, and Camera,
 * which reports its on state and view position. A row character picks a palette entry counted from
 * 1 and '.' leaves the cell empty; the first row is the highest. Each test makes its own world and
 * reads the results through the component, without drawing.
 */
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/draw/TileMap.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/TestWorld.h"

namespace {

// With origin (-2, -1) and two rows, the top row lies at y = 0 and the bottom row at y = -1. Cell
// (1, -1) is therefore the fourth character of "1112", a 2, which picks the second palette entry.
TEST(TileMap, PaintedRowsGiveBoundsAndTilesByName) {
  testing_support::TestWorld w;
  auto* o = w->CreateObject("Map");
  auto* map = o->AddComponent<engine::TileMap>();
  map->origin_x = -2;
  map->origin_y = -1;
  map->palette = {"map_pass_0", "map_pass_1"};
  map->rows = {"12..", "1112"};  // top row first
  const engine::CellBounds b = map->cellBounds();
  EXPECT_EQ(b, (engine::CellBounds{-2, -1, 4, 2}));
  EXPECT_EQ(map->GetTile(-2, 0), "map_pass_0");  // top row, first column
  EXPECT_EQ(map->GetTile(-1, 0), "map_pass_1");
  EXPECT_EQ(map->GetTile(0, 0), "");
  EXPECT_EQ(map->GetTile(1, -1), "map_pass_1");
  EXPECT_EQ(map->GetTile(5, 5), "");
  EXPECT_TRUE(map->PaintError().empty());
}

TEST(TileMap, BlockRunsXFastestFromTheLowestRow) {
  testing_support::TestWorld w;
  auto* map = w->CreateObject("Map")->AddComponent<engine::TileMap>();
  map->palette = {"a", "b", "c"};
  map->rows = {"3.", "12"};
  // The index is the row above the lowest times the width, plus the column. The bottom row "12"
  // fills 0 and 1, and the 3 in the upper row lands at 1 * 2 + 0 = 2.
  const auto block = map->GetTilesBlock(map->cellBounds());
  ASSERT_EQ(block.size(), 4u);
  EXPECT_EQ(block[0], "a");
  EXPECT_EQ(block[1], "b");
  EXPECT_EQ(block[2], "c");
  EXPECT_TRUE(block[3].empty());
}

TEST(TileMap, SetTileGrowsTheBoundsAndKeepsCells) {
  testing_support::TestWorld w;
  auto* map = w->CreateObject("Map")->AddComponent<engine::TileMap>();
  map->SetTile(0, 0, "x");
  map->SetTile(-3, 2, "y");
  // The bounds hold a lower corner and a size, both ends included: x from -3 to 0 is 4 wide and y
  // from 0 to 2 is 3 high.
  EXPECT_EQ(map->cellBounds(), (engine::CellBounds{-3, 0, 4, 3}));
  EXPECT_EQ(map->GetTile(0, 0), "x");
  EXPECT_EQ(map->GetTile(-3, 2), "y");
  map->SetTile(0, 0, "");
  EXPECT_FALSE(map->HasTile(0, 0));
}

TEST(TileMap, UnknownPaintCharacterIsReportedAndLeftEmpty) {
  testing_support::TestWorld w;
  auto* map = w->CreateObject("Map")->AddComponent<engine::TileMap>();
  map->palette = {"a"};
  // Two faults of different kinds: '#' is no paint character, and 2 points past a palette of one
  // entry. Neither stops the valid 1 from being painted.
  map->rows = {"1#2"};
  EXPECT_FALSE(map->PaintError().empty());
  EXPECT_EQ(map->GetTile(0, 0), "a");
  EXPECT_EQ(map->GetTile(1, 0), "");
  EXPECT_EQ(map->GetTile(2, 0), "");
}

TEST(TileMap, HiddenLayerStaysReadable) {
  testing_support::TestWorld w;
  auto* o = w->CreateObject("Map");
  auto* map = o->AddComponent<engine::TileMap>();
  map->palette = {"a"};
  map->rows = {"1"};
  EXPECT_TRUE(map->IsVisible());
  // Switching off the object hides the layer but keeps its cells, so code can still query a map
  // that is not shown.
  o->SetActive(false);
  EXPECT_FALSE(map->IsVisible());
  EXPECT_EQ(map->GetTile(0, 0), "a");
}

TEST(TileMap, TemplateFieldsBind) {
  testing_support::TestWorld w;
  // Has to come before Instantiate, which finds "TileMap" by its registered name.
  engine::RegisterEngineTypes(w->types());
  const auto tree = nlohmann::json::parse(R"({"name":"M","components":[
      {"type":"TileMap","origin_x":-1,"origin_y":0,"palette":["map_pass_2"],"rows":["1.1"]}]})");
  auto* o = w->Instantiate(tree, "test");
  ASSERT_NE(o, nullptr);
  auto* map = o->GetComponent<engine::TileMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetTile(-1, 0), "map_pass_2");
  EXPECT_EQ(map->GetTile(1, 0), "map_pass_2");
  EXPECT_EQ(w.log.Errors(), 0);
}

TEST(Camera, OnOffAndShakeOffset) {
  testing_support::TestWorld w;
  auto* root = w->CreateObject("Shake");
  auto* co = w->CreateObject("Camera", root);
  co->SetLocalPosition({10, 20, -10});
  auto* cam = co->AddComponent<engine::Camera>();
  auto* other = w->CreateObject("Other")->AddComponent<engine::Camera>();
  // Created second but given the lower depth, so the order checked below cannot come from creation
  // order.
  other->depth = -1;
  auto on = w->State<engine::Cameras>().OnCameras();
  ASSERT_EQ(on.size(), 2u);
  EXPECT_EQ(on[0], other);  // lower depth first
  cam->SetOn(false);
  EXPECT_FALSE(cam->IsOn());
  // Asks again, because the list fetched earlier is a copy that does not follow later switches.
  on = w->State<engine::Cameras>().OnCameras();
  ASSERT_EQ(on.size(), 1u);
  EXPECT_EQ(on[0], other);
  cam->SetOn(true);
  root->SetLocalPosition({3, -4, 0});
  cam->shake_offset = {1, 1, 0};
  const engine::Vec3 p = cam->ViewPosition();
  // Parent, own position and shake add up: 3 + 10 + 1 = 14 for x and -4 + 20 + 1 = 17 for y.
  EXPECT_FLOAT_EQ(p.x, 14);
  EXPECT_FLOAT_EQ(p.y, 17);
}

}  // namespace
