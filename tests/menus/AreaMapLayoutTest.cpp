#include <cmath>

#include "engine/draw/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "game/frame/icons/AreaIcon.h"
#include "game/menus/areamap/AreaInfoWindow.h"
#include "game/menus/areamap/AreaParamView.h"
#include "tests/menus/AreaMapTestWorld.h"

namespace menus_test {
namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kLocked{0.2f, 0.2f, 0.2f, 1};

engine::Color PictureColour(game::AreaSelectIcon& icon) {
  engine::SpriteRenderer* picture = icon.icon.Get()->AreaImage();
  return picture ? picture->color : engine::Color{};
}

bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o.Get()->activeSelf(); }

TEST_F(AreaMapTest, WorldAreasLieOnTheWindingPathJoinedByRoads) {
  Result(10101, 2);  // area 0 cleared: road 0 and area 1 open
  CameFrom(10100, 10000, 10101, 2);
  OpenMapAndSettle();
  game::AreaSelectController* map = Map();
  ASSERT_EQ(map->IconList().size(), 5u);
  ASSERT_EQ(map->RoadList().size(), 4u);
  EXPECT_FLOAT_EQ(map->scroll_content.Get()->Size().y, 1100);

  struct Place {
    float x, y;
  };
  const Place icons[] = {{0, 0}, {-160.7f, 220}, {246.2f, 440}, {-216.5f, 660}, {85.5f, 880}};
  for (int i = 0; i < 5; ++i) {
    game::AreaSelectIcon* icon = Icon(i);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Index(), i);
    EXPECT_EQ(icon->MstID(), 10101 + i);
    EXPECT_EQ(icon->object().name(), std::to_string(i));
    const engine::Vec2 at = icon->object().GetComponent<engine::RectTransform>()->AnchoredPosition();
    EXPECT_NEAR(at.x, icons[i].x, 0.05f) << "area " << i;
    EXPECT_NEAR(at.y, icons[i].y, 0.05f) << "area " << i;
    EXPECT_TRUE(icon->IsOK()) << "picture of area " << i;
  }
  struct Span {
    float length, degrees;
  };
  const Span roads[] = {{272.4f, 126.1f}, {462.6f, 28.4f}, {512.3f, 154.6f}, {373.6f, 36.1f}};
  for (int i = 0; i < 4; ++i) {
    game::AreaSelectRoad* road = Road(i);
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->mst_id, 10101 + i);
    EXPECT_NEAR(road->size_obj.Get()->Size().x, roads[i].length, 0.05f) << "road " << i;
    EXPECT_NEAR(road->object().LocalRotation(), roads[i].degrees, 0.05f) << "road " << i;
    EXPECT_EQ(road->object().LocalPosition(), Icon(i)->object().LocalPosition()) << "road " << i;
  }

  // On the screen area 0 stands on the content's bottom edge, 220 below area 1.
  auto& ui = engine::UiSystem::Of(*world);
  const auto content = ui.ScreenRect(*map->scroll_content.Get());
  const auto first = ui.ScreenRect(*Icon(0)->object().GetComponent<engine::RectTransform>());
  const auto second = ui.ScreenRect(*Icon(1)->object().GetComponent<engine::RectTransform>());
  ASSERT_TRUE(content && first && second);
  EXPECT_NEAR(first->y, content->y, 0.01f);
  EXPECT_NEAR(second->y - first->y, 220, 0.01f);

  EXPECT_FALSE(map->icon_source.Get()->object().activeSelf());
  EXPECT_FALSE(map->road_source.Get()->object().activeSelf());
  EXPECT_EQ(PictureColour(*Icon(0)), kWhite);
  EXPECT_EQ(PictureColour(*Icon(1)), kWhite) << "its required area is cleared";
  EXPECT_TRUE(Icon(1)->button.Get()->IsInteractable());
  for (int i = 2; i < 5; ++i) {
    EXPECT_EQ(PictureColour(*Icon(i)), kLocked) << "area " << i;
    EXPECT_FALSE(Icon(i)->button.Get()->IsInteractable()) << "area " << i;
  }
  EXPECT_EQ(Road(0)->road_image.Get()->color, kWhite);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(Road(i)->road_image.Get()->color, kLocked) << "road " << i;
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(AreaMapTest, MedalsShowTheSavedClearState) {
  // clear_state by area: 0 never played, then 1, 3, 4, 5.
  Result(10102, 1);
  Result(10103, 3);
  Result(10104, 4);
  Result(10105, 5, 1234);
  CameFrom(10100, 10000, 10101, 0);
  OpenMapAndSettle();
  struct Medals {
    bool grey, copper, silver, gold;
  };
  const Medals buttons[] = {{false, false, false, false},
                            {true, false, false, false},
                            {false, true, false, false},
                            {false, false, true, false},
                            {false, false, false, true}};
  for (int i = 0; i < 5; ++i) {
    game::AreaSelectIcon* icon = Icon(i);
    EXPECT_EQ(Shown(icon->medal_grey), buttons[i].grey) << "area " << i;
    EXPECT_EQ(Shown(icon->medal_copper), buttons[i].copper) << "area " << i;
    EXPECT_EQ(Shown(icon->medal_silver), buttons[i].silver) << "area " << i;
    EXPECT_EQ(Shown(icon->medal_gold), buttons[i].gold) << "area " << i;
  }
  Result(10101, 2);  // a won area shows the grey medal too
  game::AreaParamView* panel = Map()->area_info_window.Get()->area_info_param.Get();
  struct PanelCase {
    int area, index;
    bool grey, copper, silver, gold;
  };
  const PanelCase cases[] = {{10101, 0, true, false, false, false},
                             {10103, 2, false, true, false, false},
                             {10105, 4, false, false, false, true}};
  for (const PanelCase& c : cases) {
    panel->SetAreaParam(c.area, c.index);
    EXPECT_EQ(Shown(panel->medal_grey), c.grey) << c.area;
    EXPECT_EQ(Shown(panel->medal_copper), c.copper) << c.area;
    EXPECT_EQ(Shown(panel->medal_silver), c.silver) << c.area;
    EXPECT_EQ(Shown(panel->medal_gold), c.gold) << c.area;
  }
  EXPECT_EQ(panel->jewel.Get()->text, "1234");
  EXPECT_EQ(panel->area_no.Get()->text, "5");
  EXPECT_EQ(panel->area_name.Get()->text, "Knight's Crossing");
  panel->SetAreaParam(424242, 0);  // no row: left as it was
  EXPECT_EQ(panel->area_name.Get()->text, "Knight's Crossing");
}

TEST_F(AreaMapTest, NeverPlayedAreaShowsTheGreyMedalInThePanel) {
  CameFrom(10100, 10000, 0, 0);
  OpenMapAndSettle();
  game::AreaParamView* panel = Map()->area_info_window.Get()->area_info_param.Get();
  EXPECT_TRUE(Shown(panel->medal_grey));
  EXPECT_EQ(panel->jewel.Get()->text, "0");
  EXPECT_EQ(panel->area_no.Get()->text, "1");
  EXPECT_EQ(panel->area_name.Get()->text, "Meadow Path");
}

struct StartCase {
  const char* what;
  int cleared;       // areas 10101.. won, in chain order
  int area;          // the selection the map opens with
  int state_before;  // its clear_state before the battle
  int world;
  int index;
  float scroll;
};

class AreaMapStartTest : public AreaMapTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(AreaMapStartTest, OpensOnTheRightArea) {
  const StartCase& c = GetParam();
  for (int i = 0; i < c.cleared; ++i) Result(10101 + i, 2);
  const int world_id = c.world;
  CameFrom(world_id, world_id == 20100 ? 20000 : 10000, c.area, c.state_before);
  if (c.area == 10101 && c.cleared == 0) Result(10101, 1);  // a lost battle
  OpenMap();
  game::AreaSelectController* map = Map();
  EXPECT_EQ(menu().SelectedAreaID, map->IconList()[static_cast<std::size_t>(c.index)].Get()->MstID())
      << c.what;
  EXPECT_TRUE(Icon(c.index)->selected.Get()->activeSelf()) << c.what;
  // A content that fits the view has no scroll position to read.
  if (c.scroll >= 0) {
    EXPECT_NEAR(map->scroll_rect.Get()->VerticalNormalizedPosition(), c.scroll, 1e-4f) << c.what;
  }
  EXPECT_EQ(world.log.Errors(), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AreaMapStartTest,
    ::testing::Values(StartCase{"first win of 10101", 1, 10101, 0, 10100, 1, 0.25f},
                      StartCase{"from another world, two cleared", 2, 10501, 0, 10100, 2, 0.5f},
                      StartCase{"from another world, all cleared", 5, 10501, 0, 10100, 4, 1.0f},
                      StartCase{"from nowhere, none cleared", 0, 0, 0, 10100, 0, 0.0f},
                      StartCase{"a loss", 0, 10101, 0, 10100, 0, 0.0f},
                      StartCase{"a second win", 3, 10102, 2, 10100, 1, 0.25f},
                      StartCase{"a one-area world", 0, 20101, 0, 20100, 0, -1}));

}  // namespace
}  // namespace menus_test
