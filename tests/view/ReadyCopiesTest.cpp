#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/draw/Camera.h"
#include "engine/draw/Drawing.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/FrameSnapshots.h"
#include "engine/view/ScaledLooks.h"
#include "game/battle/map/BattleMapController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/BattleStart.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;

struct Picture {
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;
  std::size_t Pixels() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
  // The pixels whose colour differs from the other picture's by more than
  // `tolerance` in a channel.
  std::size_t Differing(const Picture& other, int tolerance) const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < Pixels(); ++i) {
      const std::uint8_t* a = rgba.data() + i * 4;
      const std::uint8_t* b = other.rgba.data() + i * 4;
      bool differs = false;
      for (int c = 0; c < 3; ++c) differs = differs || std::abs(int{a[c]} - int{b[c]}) > tolerance;
      n += differs ? 1 : 0;
    }
    return n;
  }
  // The pixels of the frame left see-through (a frame is painted over an
  // opaque background; blending rounds its alpha down by a few steps).
  std::size_t SeeThrough() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < Pixels(); ++i) n += rgba[i * 4 + 3] < 240 ? 1 : 0;
    return n;
  }
};

Picture Capture(engine::FrameSnapshots& view) {
  Picture p;
  EXPECT_TRUE(view.Capture(p.rgba, p.width, p.height));
  return p;
}

engine::ViewConfig Config(bool ready_copies, float tile_cell_size = 50) {
  engine::ViewConfig config;
  config.tile_cell_size = tile_cell_size;
  config.ready_copies = ready_copies;
  return config;
}

// A 6x4 picture of four colours, one to a quarter, with a transparent
// column on each side: flips, crops and tints all show in it. And a 6x6
// frame, opaque but for its see-through 4x4 middle.
class ReadyCopyScene : public ::testing::Test {
 protected:
  ReadyCopyScene() {
    fs::create_directories(res_.path() / "Sprites");
    std::vector<std::uint8_t> px(6 * 4 * 4, 0);
    const std::uint8_t quarter[4][4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 128}};
    for (int y = 0; y < 4; ++y)
      for (int x = 1; x < 5; ++x)
        std::copy_n(quarter[(y / 2) * 2 + (x - 1) / 2], 4, px.data() + (y * 6 + x) * 4);
    stbi_write_png((res_.path() / "Sprites/quarters.png").c_str(), 6, 4, 4, px.data(), 6 * 4);
    std::vector<std::uint8_t> frame(6 * 6 * 4, 0);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x)
        if (x == 0 || y == 0 || x == 5 || y == 5) {
          const std::uint8_t edge[4] = {200, 60, 20, 255};
          std::copy_n(edge, 4, frame.data() + (y * 6 + x) * 4);
        }
    stbi_write_png((res_.path() / "Sprites/frame.png").c_str(), 6, 6, 4, frame.data(), 6 * 4);
    world_ = std::make_unique<testing_support::TestWorld>(res_.path());
    engine::SceneObject* cam = world().CreateObject("Camera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->size = 480;
    camera->background = Color{0.2f, 0.3f, 0.4f, 1};
  }

  engine::World& world() { return **world_; }

  engine::SpriteRenderer* Sprite(float x, float y, float sx, float sy, Color color, bool flip_x, bool flip_y,
                                 const char* picture = "quarters") {
    engine::SceneObject* o = world().CreateObject(picture);
    o->SetLocalPosition({x, y, 0});
    o->SetLocalScale({sx, sy, 1});
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = picture;
    r->color = color;
    r->flip_x = flip_x;
    r->flip_y = flip_y;
    return r;
  }

  testing_support::TempDir res_;
  std::unique_ptr<testing_support::TestWorld> world_;
};

// Each case drawn from its ready copy gives the picture the renderer draws
// when it scales, flips and tints the source itself.
TEST_F(ReadyCopyScene, CopiesDrawWhatTheRendererDraws) {
  struct Case {
    const char* what;
    float sx, sy;
    Color color;
    bool flip_x, flip_y;
    const char* picture = "quarters";
    bool in_pieces = false;
  };
  const Case cases[] = {
      {"as it is", 1, 1, {1, 1, 1, 1}, false, false},
      {"scaled up unevenly", 13.3f, 7.7f, {1, 1, 1, 1}, false, false},
      {"scaled down", 0.6f, 0.9f, {1, 1, 1, 1}, false, false},
      {"flipped across", 10, 10, {1, 1, 1, 1}, true, false},
      {"flipped upside down", 10, 10, {1, 1, 1, 1}, false, true},
      {"negative scale", -9, 11, {1, 1, 1, 1}, false, false},
      {"tinted", 12, 12, {0.5f, 1, 0.25f, 1}, false, false},
      {"half seen and tinted, flipped both ways", 12, 12, {1, 0.5f, 0.5f, 0.5f}, true, true},
      // Its opaque pixels fill its edges, not the whole: the middle shows
      // what lies under it.
      {"a frame as it is", 1, 1, {1, 1, 1, 1}, false, false, "frame"},
      {"a frame scaled up", 15, 11, {1, 1, 1, 1}, false, false, "frame"},
      {"a frame tinted", 12, 12, {0.5f, 1, 1, 1}, false, false, "frame"},
      // Large enough to be drawn in pieces: clear, opaque and blended ones.
      {"a large frame", 47, 41, {1, 1, 1, 1}, false, false, "frame", true},
      {"a large frame half seen", 47, 41, {1, 1, 1, 0.5f}, false, true, "frame", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<engine::SceneObject*> made;
    // Once near the middle and once across the right edge of the screen.
    for (const float x : {-40.0f, 300.0f})
      made.push_back(&Sprite(x, 15, c.sx, c.sy, c.color, c.flip_x, c.flip_y, c.picture)->object());
    world().RunFrames(1);
    engine::FrameSnapshots renderer(world(), Config(false));
    engine::FrameSnapshots copies(world(), Config(true));
    const Picture want = Capture(renderer);
    const Picture got = Capture(copies);
    ASSERT_EQ(got.Pixels(), want.Pixels());
    ASSERT_NE(copies.painter()->Looks(), nullptr);
    EXPECT_GT(copies.painter()->Looks()->ReadyCount(), 0u);
    EXPECT_EQ(copies.painter()->Looks()->PiecedCount() > 0, c.in_pieces);
    EXPECT_EQ(got.Differing(want, 2), 0u);
    for (engine::SceneObject* o : made) world().Destroy(o);
    world().RunFrames(1);
  }
}

// A steady frame makes its copies once; a sprite whose colour changes every
// paint stops making new ones within the bound and is still drawn.
TEST_F(ReadyCopyScene, SteadyFramesMakeNoCopiesAndAFadeIsBounded) {
  Sprite(0, 0, 10, 10, Color{1, 1, 1, 1}, false, false);
  engine::SpriteRenderer* fading = Sprite(150, 0, 10, 10, Color{1, 1, 1, 1}, false, false);
  world().RunFrames(1);
  engine::FrameSnapshots view(world(), Config(true));
  ASSERT_TRUE(view.Draw());
  const engine::ScaledLooks* looks = view.painter()->Looks();
  ASSERT_NE(looks, nullptr);
  const std::int64_t warm = looks->MadeCount();
  for (int i = 0; i < 10; ++i) view.Draw();
  EXPECT_EQ(looks->MadeCount(), warm) << "a steady frame makes no copy";

  engine::FrameSnapshots renderer(world(), Config(false));
  for (int i = 1; i <= 100; ++i) {
    fading->color = Color{1, 1, 1, 1.0f - 0.009f * static_cast<float>(i)};
    world().RunFrames(1);
    view.Draw();
  }
  EXPECT_LE(looks->MadeCount() - warm, engine::ScaledLooks::kMaxNewCopiesOfASource);
  // Past the bound the fading sprite is drawn by the renderer, as it looks.
  EXPECT_EQ(Capture(view).Differing(Capture(renderer), 2), 0u);
}

// Turned widgets and a turned sprite of a canvas are drawn from copies of
// the triangles the renderer fills: the same pixels, made once for a steady
// frame.
TEST_F(ReadyCopyScene, TurnedWidgetsDrawWhatTheRendererDraws) {
  engine::SceneObject* canvas = world().CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasScaler>();
  struct Widget {
    float x, y, degrees;
    const char* picture;
    Color color;
  };
  const Widget widgets[] = {
      {-150, 200, 30, "quarters", {1, 1, 1, 1}},
      {100, 150, -12.5f, "frame", {1, 0.5f, 0.5f, 0.75f}},
      {-60, -200, 90, "quarters", {1, 1, 1, 1}},
  };
  for (const Widget& w : widgets) {
    engine::SceneObject* o = world().CreateObject("Widget", canvas);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->size_delta = {120, 80};
    rect->SetAnchoredPosition({w.x, w.y});
    o->SetLocalRotation(w.degrees);
    auto* image = o->AddComponent<engine::Image>();
    image->sprite = w.picture;
    image->color = w.color;
  }
  engine::SceneObject* turned = world().CreateObject("Icon", canvas);
  turned->SetLocalPosition({150, -150, 0});
  turned->SetLocalScale({12, 12, 1});
  turned->SetLocalRotation(40);
  turned->AddComponent<engine::SpriteRenderer>()->sprite = "quarters";
  world().RunFrames(1);
  engine::FrameSnapshots renderer(world(), Config(false));
  engine::FrameSnapshots copies(world(), Config(true));
  const Picture want = Capture(renderer);
  const Picture got = Capture(copies);
  ASSERT_EQ(got.Pixels(), want.Pixels());
  const engine::ScaledLooks* looks = copies.painter()->Looks();
  ASSERT_NE(looks, nullptr);
  EXPECT_GE(looks->ReadyCount(), 4u);
  EXPECT_EQ(got.Differing(want, 2), 0u);
  const std::int64_t made = looks->MadeCount();
  copies.Draw();
  EXPECT_EQ(looks->MadeCount(), made) << "a steady frame makes no copy";
}

// The busy demo battle (area 10101 with its HUD) looks the same drawn from
// ready copies as drawn by the renderer: only the one-pixel edges of the
// widgets the renderer draws as triangles may differ (about 3,000 pixels).
TEST(ReadyCopies, TheDemoBattleLooksTheSameFromCopies) {
  testing_support::GameWorld world;
  ASSERT_NE(testing_support::StartAreaBattle(*world, 10101), nullptr);
  world->RunFrames(30);
  engine::FrameSnapshots renderer(*world, Config(false, game::BattleMapController::kTileSize));
  engine::FrameSnapshots copies(*world, Config(true, game::BattleMapController::kTileSize));
  const Picture want = Capture(renderer);
  const Picture got = Capture(copies);
  ASSERT_EQ(got.Pixels(), want.Pixels());
  EXPECT_GT(copies.painter()->Looks()->ReadyCount(), 10u);
  EXPECT_LT(got.Differing(want, 8), want.Pixels() / 100) << "at most a percent of the screen";
}

// The battles of the demo areas, built in and downloaded, look the same
// drawn from copies as drawn by the renderer, and no pixel of the frame is
// left see-through. Area 30101's map comes from a downloaded bundle; its
// front picture is opaque at its edges and see-through in the middle, over
// the field, the enemies and the familiar.
TEST(ReadyCopies, EachAreaLooksTheSameFromCopies) {
  for (const int area : {1001, 10510, 20101, 30101, 30103}) {
    SCOPED_TRACE(area);
    testing_support::GameWorld world;
    testing_support::BundleFixture bundles(*world);
    ASSERT_NE(bundles.StartAreaBattle(area), nullptr);
    world->RunFrames(30);
    engine::FrameSnapshots renderer(*world, Config(false, game::BattleMapController::kTileSize));
    engine::FrameSnapshots copies(*world, Config(true, game::BattleMapController::kTileSize));
    const Picture want = Capture(renderer);
    const Picture got = Capture(copies);
    ASSERT_EQ(got.Pixels(), want.Pixels());
    const std::vector<std::string>& placeholders = copies.painter()->PlaceholderNames();
    std::string map = std::to_string(area);
    map = "battle_map/map_" + std::string(8 - map.size(), '0') + map;
    const auto& list = world->State<engine::Drawing>().DrawList();
    for (const std::string& picture : {map, map + "_front"}) {
      EXPECT_TRUE(std::any_of(list.begin(), list.end(),
                              [&](const engine::DrawItem& item) { return item.sprite == picture; }))
          << picture << " is drawn";
      EXPECT_EQ(std::count(placeholders.begin(), placeholders.end(), picture), 0)
          << picture << " is drawn from its picture";
    }
    EXPECT_GT(copies.painter()->Looks()->ReadyCount(), 10u);
    EXPECT_EQ(want.SeeThrough(), 0u);
    EXPECT_EQ(got.SeeThrough(), 0u);
    EXPECT_LT(got.Differing(want, 8), want.Pixels() / 100) << "at most a percent of the screen";
  }
}

}  // namespace
