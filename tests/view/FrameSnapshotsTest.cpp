#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/SceneObject.h"
#include "engine/draw/Camera.h"
#include "engine/draw/SpriteAtlas.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/draw/TileMap.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/FrameSnapshots.h"
#include "engine/view/ViewText.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;

struct Rgba {
  int r, g, b, a;
};

// A decoded PNG.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  Rgba At(int x, int y) const {
    const unsigned char* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
};

Picture Load(const fs::path& file) {
  Picture pic;
  int n = 0;
  unsigned char* data = stbi_load(file.c_str(), &pic.width, &pic.height, &n, 4);
  if (data) {
    pic.pixels.assign(data, data + static_cast<std::size_t>(pic.width) * pic.height * 4);
    stbi_image_free(data);
  }
  return pic;
}

void ExpectNear(Rgba got, Color want, const char* where) {
  auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  EXPECT_NEAR(got.r, byte(want.r), 3) << where;
  EXPECT_NEAR(got.g, byte(want.g), 3) << where;
  EXPECT_NEAR(got.b, byte(want.b), 3) << where;
}

// A resource tree holding one white 8x8 picture ("Sprites/white.png") and
// one file that is not a picture ("Sprites/broken.png").
class SnapshotScene : public ::testing::Test {
 protected:
  SnapshotScene() {
    fs::create_directories(res_.path() / "Sprites");
    const std::vector<unsigned char> white(8 * 8 * 4, 255);
    stbi_write_png((res_.path() / "Sprites/white.png").c_str(), 8, 8, 4, white.data(), 8 * 4);
    std::ofstream(res_.path() / "Sprites/broken.png") << "not a picture";
    // A 1x1 picture whose header claims 9000 x 9000 pixels.
    stbi_write_png((res_.path() / "Sprites/huge.png").c_str(), 1, 1, 4, white.data(), 4);
    {
      std::fstream huge(res_.path() / "Sprites/huge.png", std::ios::in | std::ios::out | std::ios::binary);
      const char side[4] = {0, 0, 0x23, 0x28};  // 9000, big-endian
      huge.seekp(16);
      huge.write(side, 4);
      huge.write(side, 4);
    }
    world_ = std::make_unique<testing_support::TestWorld>(res_.path());
  }

  engine::World& world() { return **world_; }

  engine::SpriteRenderer* Sprite(const char* name, const char* sprite, Color color, float x, int order,
                                 float scale = 10) {
    engine::SceneObject* o = world().CreateObject(name);
    o->SetLocalPosition({x, 0, 0});
    o->SetLocalScale({scale, scale, 1});  // 8 pixels of picture: 80 world units at 10
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->color = color;
    r->sorting_order = order;
    return r;
  }

  // A camera with 1 world unit to a pixel on the 640x960 screen, on black.
  void AddCamera() {
    engine::SceneObject* cam = world().CreateObject("Camera");
    cam->AddComponent<engine::Camera>()->size = 480;
  }

  testing_support::TempDir res_;
  testing_support::TempDir out_;
  std::unique_ptr<testing_support::TestWorld> world_;
};

TEST_F(SnapshotScene, SpritesImageAndTextLandOnTheirPixels) {
  AddCamera();
  // Made first, yet sorted above the red one by its order.
  Sprite("Blue", "white", Color{0, 0, 1, 1}, 50, 1);
  Sprite("Red", "white", Color{1, 0, 0, 1}, 0, 0);
  engine::SceneObject* canvas = world().CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasScaler>();
  engine::SceneObject* bar = world().CreateObject("Bar", canvas);
  auto* bar_rect = bar->AddComponent<engine::RectTransform>();
  bar_rect->size_delta = {200, 40};
  bar_rect->SetAnchoredPosition({0, 300});
  auto* image = bar->AddComponent<engine::Image>();
  image->color = Color{0, 1, 0, 1};
  image->type = engine::Image::Type::Filled;
  image->fill_method = engine::Image::FillMethod::Horizontal;
  image->fill_amount = 0.5f;
  engine::SceneObject* label = world().CreateObject("Label", canvas);
  auto* label_rect = label->AddComponent<engine::RectTransform>();
  label_rect->size_delta = {300, 80};
  label_rect->SetAnchoredPosition({0, -300});
  auto* text = label->AddComponent<engine::Text>();
  text->text = "<color=yellow>HELLO</color>";
  text->font_size = 60;

  engine::FrameSnapshots snapshots(world());
  const fs::path file = out_.path() / "frame.png";
  snapshots.Request(2, file);
  world().RunFrames(3);
  EXPECT_EQ(snapshots.PendingCount(), 0u);
  const Picture pic = Load(file);
  ASSERT_EQ(pic.width, 640);
  ASSERT_EQ(pic.height, 960);
  ExpectNear(pic.At(320, 480), Color{1, 0, 0, 1}, "red at the centre");
  ExpectNear(pic.At(300, 480), Color{1, 0, 0, 1}, "red left of the blue");
  ExpectNear(pic.At(345, 480), Color{0, 0, 1, 1}, "blue over the red where they overlap");
  ExpectNear(pic.At(385, 480), Color{0, 0, 1, 1}, "blue to the right");
  ExpectNear(pic.At(200, 480), Color{0, 0, 0, 1}, "background");
  // The bar: 200x40 centred 300 units above the centre, its left half filled.
  ExpectNear(pic.At(250, 180), Color{0, 1, 0, 1}, "filled half of the bar");
  ExpectNear(pic.At(390, 180), Color{0, 0, 0, 1}, "empty half of the bar");
  // The text: yellow pixels inside its box, 300 units below the centre.
  int yellow = 0;
  for (int y = 740; y < 820; ++y)
    for (int x = 170; x < 470; ++x) {
      const Rgba p = pic.At(x, y);
      if (p.r > 200 && p.g > 200 && p.b < 60) ++yellow;
    }
  EXPECT_GT(yellow, 200);
  EXPECT_EQ(world_->log.Errors(), 0);
}

// A dissolving material shows its sprite by 1 - its "_Desintegration_Value_1":
// white over black at 0, half grey at 0.5, gone at 1.
TEST_F(SnapshotScene, ADissolvingSpriteFadesByItsValue) {
  AddCamera();
  const float fades[] = {0.0f, 0.5f, 1.0f};
  for (int i = 0; i < 3; ++i) {
    engine::SpriteRenderer* r =
        Sprite("Dissolving", "white", Color{1, 1, 1, 1}, -200.0f + 200.0f * static_cast<float>(i), 0);
    r->material.shader = "Sprites/Distortion";
    r->material.SetFloat("_Desintegration_Value_1", fades[i]);
  }
  engine::FrameSnapshots snapshots(world());
  const fs::path file = out_.path() / "dissolve.png";
  snapshots.Request(2, file);
  world().RunFrames(3);
  const Picture pic = Load(file);
  ASSERT_EQ(pic.width, 640);
  ExpectNear(pic.At(120, 480), Color{1, 1, 1, 1}, "fade 0: fully shown");
  ExpectNear(pic.At(320, 480), Color{0.5f, 0.5f, 0.5f, 1}, "fade 0.5: half");
  ExpectNear(pic.At(520, 480), Color{0, 0, 0, 1}, "fade 1: gone");
}

// A canvas group's alpha fades every widget below it, nested groups multiply.
// A sprite whose atlas the game holds on the World's shelf (as one from a
// bundle, with no built-in copy) takes its size from it: a 60 x 20
// placeholder at scale 1.
TEST_F(SnapshotScene, HeldAtlasSizesItsSpritesWithoutABuiltInCopy) {
  AddCamera();
  const std::optional<engine::SpriteAtlas> atlas = engine::SpriteAtlas::Parse(
      R"({"sprites": [{"name": "box", "size": [60, 20]}]})", "held", "test", world().log());
  ASSERT_TRUE(atlas.has_value());
  world().State<engine::SpriteAtlasShelf>().Put(*atlas);
  Sprite("Held", "held/box", Color{1, 1, 1, 1}, 0, 0, 1);

  engine::FrameSnapshots snapshots(world());
  const fs::path file = out_.path() / "held.png";
  snapshots.Request(2, file);
  world().RunFrames(3);
  const Picture pic = Load(file);
  ASSERT_EQ(pic.width, 640);
  auto lit = [&](int x, int y) {
    const Rgba p = pic.At(x, y);
    return p.r + p.g + p.b > 30;
  };
  EXPECT_TRUE(lit(320 + 27, 480)) << "inside the 60-wide box";
  EXPECT_FALSE(lit(320 + 40, 480)) << "past its half width";
  EXPECT_FALSE(lit(320, 480 + 16)) << "past its half height";
  world().State<engine::SpriteAtlasShelf>().Remove("held");
}

// A sprite in a canvas's tree is drawn with the canvas: placed and sized in
// canvas units (here 1.125 pixels each on a 720 x 1280 screen, where the
// camera would give 1.333), over the widgets before it in the tree and under
// those after it.
TEST_F(SnapshotScene, SpritesInACanvasAreDrawnInCanvasUnitsInTreeOrder) {
  engine::Input::Of(world()).SetScreenSize(720, 1280);
  AddCamera();
  engine::SceneObject* canvas = world().CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasScaler>();  // 640 x 960, matched by width
  engine::SceneObject* panel = world().CreateObject("Panel", canvas);
  panel->AddComponent<engine::RectTransform>()->size_delta = {400, 200};
  panel->AddComponent<engine::Image>()->color = Color{0, 0, 1, 1};
  engine::SceneObject* icon = world().CreateObject("Icon", panel);
  icon->SetLocalPosition({100, 0, 0});
  icon->SetLocalScale({10, 10, 1});  // 80 canvas units
  icon->AddComponent<engine::SpriteRenderer>()->sprite = "white";
  engine::SceneObject* dot = world().CreateObject("Dot", panel);
  auto* dot_rect = dot->AddComponent<engine::RectTransform>();
  dot_rect->size_delta = {16, 16};
  dot_rect->SetAnchoredPosition({100, 0});
  dot->AddComponent<engine::Image>()->color = Color{1, 0, 0, 1};
  engine::FrameSnapshots snapshots(world());
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  world().RunFrames(1);
  ASSERT_TRUE(snapshots.Capture(rgba, w, h));
  ASSERT_EQ(w, 720);
  auto at = [&](int x, int y) {
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
    return Rgba{p[0], p[1], p[2], p[3]};
  };
  auto white = [](Rgba p) { return p.r > 240 && p.g > 240 && p.b > 240; };
  const int cx = 360 + static_cast<int>(100 * 1.125f);  // the icon's centre: 472
  EXPECT_TRUE(white(at(cx + 30, 640))) << "inside the icon, over the panel";
  EXPECT_TRUE(white(at(cx - 40, 640))) << "its 90-pixel width";
  EXPECT_FALSE(white(at(cx + 50, 640))) << "past its half width in canvas units";
  const Rgba red = at(cx, 640);
  EXPECT_TRUE(red.r > 200 && red.g < 40 && red.b < 40) << "the later widget lies on the icon";
  const Rgba blue = at(360, 640);
  EXPECT_TRUE(blue.b > 200 && blue.r < 40) << "the panel under it";
}

TEST_F(SnapshotScene, CanvasGroupsFadeTheirWidgets) {
  engine::SceneObject* canvas = world().CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::SceneObject* outer = world().CreateObject("Outer", canvas);
  outer->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  engine::SceneObject* box = world().CreateObject("Box", outer);
  box->AddComponent<engine::RectTransform>()->size_delta = {100, 100};
  box->AddComponent<engine::Image>();  // white, no sprite
  engine::SceneObject* inner = world().CreateObject("Inner", outer);
  inner->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  auto* small = world().CreateObject("Small", inner)->AddComponent<engine::RectTransform>();
  small->size_delta = {20, 20};
  small->SetAnchoredPosition({200, 0});
  small->object().AddComponent<engine::Image>();
  engine::FrameSnapshots snapshots(world());
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  world().RunFrames(1);
  ASSERT_TRUE(snapshots.Capture(rgba, w, h));
  EXPECT_NEAR(rgba[(480 * w + 320) * 4], 128, 3);
  EXPECT_NEAR(rgba[(480 * w + 520) * 4], 64, 3);
  EXPECT_EQ(rgba[(480 * w + 420) * 4], 0);
}

// Cells are drawn under the sprites, a checker of two shades of the tile
// name's colour, while their layer's object is active.
TEST_F(SnapshotScene, TileMapCellsLieUnderTheSpritesWhileShown) {
  AddCamera();
  engine::SceneObject* layer = world().CreateObject("Layer");
  auto* map = layer->AddComponent<engine::TileMap>();
  map->palette = {"ground"};
  map->rows = {"11"};                                   // cells (0, 0) and (1, 0), 50 units apart
  Sprite("Red", "white", Color{1, 0, 0, 1}, 50, 0, 2);  // 16 units on the second cell's centre
  engine::FrameSnapshots snapshots(world());
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  world().RunFrames(1);
  ASSERT_TRUE(snapshots.Capture(rgba, w, h));
  auto at = [&](int x, int y) {
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
    return Rgba{p[0], p[1], p[2], p[3]};
  };
  const Color ground = engine::PlaceholderColor("ground");
  ExpectNear(at(330, 480), Color{ground.r * 0.95f, ground.g * 0.95f, ground.b * 0.95f, 1}, "first cell");
  ExpectNear(at(385, 500), Color{ground.r * 0.82f, ground.g * 0.82f, ground.b * 0.82f, 1}, "second cell");
  ExpectNear(at(370, 480), Color{1, 0, 0, 1}, "sprite over the second cell");
  ExpectNear(at(420, 480), Color{0, 0, 0, 1}, "past the map");
  layer->SetActive(false);
  world().RunFrames(1);
  ASSERT_TRUE(snapshots.Capture(rgba, w, h));
  ExpectNear(at(330, 480), Color{0, 0, 0, 1}, "hidden layer");
}

// A line wider than its widget breaks at a space; the lines stay in the box.
TEST_F(SnapshotScene, LongTextBreaksIntoLinesInsideItsWidth) {
  engine::SceneObject* canvas = world().CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::SceneObject* label = world().CreateObject("Label", canvas);
  label->AddComponent<engine::RectTransform>()->size_delta = {200, 300};
  auto* text = label->AddComponent<engine::Text>();
  text->text = "WWWW WWWW WWWW";
  text->font_size = 40;
  engine::FrameSnapshots snapshots(world());
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  world().RunFrames(1);
  ASSERT_TRUE(snapshots.Capture(rgba, w, h));
  int rows_lit = 0, outside = 0;
  for (int y = 0; y < h; ++y) {
    bool lit = false;
    for (int x = 0; x < w; ++x) {
      if (rgba[(static_cast<std::size_t>(y) * w + x) * 4] < 128) continue;
      lit = true;
      if (x < 220 || x >= 420) ++outside;
    }
    rows_lit += lit ? 1 : 0;
  }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(rows_lit, 3 * 25);  // three lines of 40-pixel capitals
}

// Characters the text font lacks (kana) come glyph by glyph from the wide
// font on the same line: two different kana pairs draw different shapes (a
// font without them would draw the same empty boxes for both), and the Latin
// letter before them keeps the text font's shape.
TEST_F(SnapshotScene, KanaComeFromTheWideFontBesideLatinLetters) {
  engine::SceneObject* canvas = world().CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  const std::pair<const char*, float> lines[] = {{"A", 300}, {"A\u30a2\u30a4", 100}, {"A\u30ab\u30ad", -100}};
  for (const auto& [line, y] : lines) {
    engine::SceneObject* label = world().CreateObject("Label", canvas);
    auto* rect = label->AddComponent<engine::RectTransform>();
    rect->size_delta = {400, 100};
    rect->SetAnchoredPosition({0, y});
    auto* text = label->AddComponent<engine::Text>();
    text->text = line;
    text->font_size = 60;
    text->alignment = engine::Text::Alignment::MiddleLeft;
  }
  engine::FrameSnapshots snapshots(world());
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  world().RunFrames(1);
  ASSERT_TRUE(snapshots.Capture(rgba, w, h));
  // The lit pixels of a line's box, as a bit pattern, and their count.
  auto lit = [&](float y, int x0, int x1) {
    std::vector<bool> bits;
    const int top = static_cast<int>(480 - y - 50);
    for (int py = top; py < top + 100; ++py)
      for (int px = x0; px < x1; ++px)
        bits.push_back(rgba[(static_cast<std::size_t>(py) * w + px) * 4] > 128);
    return bits;
  };
  auto count = [](const std::vector<bool>& b) { return std::count(b.begin(), b.end(), true); };
  // Left of the box: the "A" of each line; right of it, the two kana.
  const auto a_alone = lit(300, 120, 160), a_first = lit(100, 120, 160), a_second = lit(-100, 120, 160);
  EXPECT_GT(count(a_alone), 100);
  EXPECT_EQ(a_first, a_alone) << "the A of the mixed line is the text font's";
  EXPECT_EQ(a_second, a_alone);
  const auto kana_first = lit(100, 160, 320), kana_second = lit(-100, 160, 320);
  EXPECT_GT(count(kana_first), 200);
  EXPECT_GT(count(kana_second), 200);
  EXPECT_NE(kana_first, kana_second) << "each kana its own glyph, not the same missing-glyph box";
}

TEST_F(SnapshotScene, BrokenPictureIsLoggedOnceAndDrawnAsPlaceholder) {
  AddCamera();
  Sprite("Broken", "broken", Color{1, 1, 1, 1}, 0, 0, 1);
  engine::FrameSnapshots snapshots(world());
  const fs::path file = out_.path() / "broken.png";
  snapshots.Request(1, file);
  snapshots.Request(3, file);
  world().RunFrames(3);
  const Picture pic = Load(file);
  ASSERT_EQ(pic.width, 640);
  // Inside the placeholder's shape (48 units across by default), off its label.
  ExpectNear(pic.At(320, 480 - 17), engine::PlaceholderColor("broken"), "placeholder");
  EXPECT_EQ(world_->log.Errors(), 1);
  EXPECT_TRUE(world_->log.Contains("Sprites/broken.png"));
}

TEST_F(SnapshotScene, PictureLargerThanTheLimitIsRefusedBeforeDecoding) {
  AddCamera();
  Sprite("Huge", "huge", Color{1, 1, 1, 1}, 0, 0, 1);
  engine::FrameSnapshots snapshots(world());
  const fs::path file = out_.path() / "huge.png";
  snapshots.Request(1, file);
  world().RunFrames(1);
  const Picture pic = Load(file);
  ASSERT_EQ(pic.width, 640);
  ExpectNear(pic.At(320, 480 - 17), engine::PlaceholderColor("huge"), "placeholder");
  EXPECT_EQ(world_->log.Errors(), 1);
  EXPECT_TRUE(
      world_->log.Contains("Sprites/huge.png of sprite 'huge' is 9000 x 9000, larger than 8192 x 8192"));
}

TEST_F(SnapshotScene, MissingFontFallsBackAndTextIsStillDrawn) {
  engine::SceneObject* canvas = world().CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::SceneObject* label = world().CreateObject("Label", canvas);
  label->AddComponent<engine::RectTransform>()->size_delta = {400, 100};
  auto* text = label->AddComponent<engine::Text>();
  text->text = "WWWW";
  text->font_size = 60;
  engine::ViewConfig config;
  config.font_path = (res_.path() / "no-such-font.ttf").string();
  engine::FrameSnapshots snapshots(world(), config);
  const fs::path file = out_.path() / "text.png";
  snapshots.Request(1, file);
  snapshots.Request(2, file);
  world().RunFrames(2);
  const Picture pic = Load(file);
  ASSERT_EQ(pic.width, 640);
  int lit = 0;
  for (int y = 430; y < 530; ++y)
    for (int x = 120; x < 520; ++x) lit += pic.At(x, y).r > 128 ? 1 : 0;
  EXPECT_GT(lit, 200);
  EXPECT_EQ(world_->log.Warnings(), 1);
  EXPECT_TRUE(world_->log.Contains("no-such-font.ttf"));
}

TEST_F(SnapshotScene, UnwritablePathIsLoggedAndTheRunGoesOn) {
  engine::FrameSnapshots snapshots(world());
  snapshots.Request(1, out_.path() / "no-such-dir" / "a.png");
  world().RunFrames(2);
  EXPECT_EQ(world().time().frame_count, 2);
  EXPECT_EQ(world_->log.Errors(), 1);
  EXPECT_TRUE(world_->log.Contains("no-such-dir"));
  EXPECT_TRUE(fs::is_empty(out_.path()));
}

TEST_F(SnapshotScene, FrameNeverReachedIsLoggedWhenTheRunEnds) {
  {
    engine::FrameSnapshots snapshots(world());
    snapshots.Request(50, out_.path() / "late.png");
    world().RunFrames(2);
  }
  EXPECT_EQ(world_->log.Warnings(), 1);
  EXPECT_TRUE(world_->log.Contains("late.png"));
  EXPECT_TRUE(fs::is_empty(out_.path()));
}

TEST_F(SnapshotScene, LinkAtThePathIsReplacedNotFollowed) {
  const fs::path other = out_.path() / "other.txt";
  std::ofstream(other) << "keep me";
  const fs::path file = out_.path() / "link.png";
  fs::create_symlink(other, file);
  engine::FrameSnapshots snapshots(world());
  ASSERT_TRUE(snapshots.WriteNow(file));
  std::ifstream in(other);
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), "keep me");
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(Load(file).width, 640);
  // Only the two files: no temporary left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(out_.path()), fs::directory_iterator()), 2);
}

}  // namespace
