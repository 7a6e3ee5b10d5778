#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/draw/Drawing.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/TestWorld.h"

using engine::Drawing;
using engine::SpriteRenderer;
using testing_support::TestWorld;

namespace {

class DrawTest : public ::testing::Test {
 protected:
  SpriteRenderer* Sprite(const std::string& name, int layer, int order,
                         engine::SceneObject* parent = nullptr) {
    auto* r = world->CreateObject(name, parent)->AddComponent<SpriteRenderer>();
    r->sprite = "atlas/" + name;
    r->sorting_layer = layer;
    r->sorting_order = order;
    return r;
  }
  std::vector<std::string> Order() {
    std::vector<std::string> names;
    for (const auto& item : world->State<Drawing>().DrawList()) names.emplace_back(item.sprite);
    return names;
  }
  TestWorld world;
};

TEST_F(DrawTest, ListIsOrderedByLayerThenOrderThenCreation) {
  Sprite("ui", 5, 0);
  Sprite("front", 2, 10);
  Sprite("back", 0, 99);
  Sprite("tie_a", 2, 3);
  Sprite("tie_b", 2, 3);
  Sprite("behind", 2, -20);
  world->RunFrames(1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"atlas/back", "atlas/behind", "atlas/tie_a", "atlas/tie_b",
                                               "atlas/front", "atlas/ui"}));
  EXPECT_EQ(world->State<Drawing>().BuiltFrame(), world->time().frame_count);
}

// A World whose list nobody has read yet builds it at the first read, from
// the renderers as they stand; from then on each frame's Draw stage builds it,
// so a change made after a frame shows in the next frame's list, not this one's.
TEST_F(DrawTest, AListFirstReadAfterFramesIsCurrentAndLaterListsAreTheFrames) {
  SpriteRenderer* a = Sprite("a", 0, 1);
  SpriteRenderer* b = Sprite("b", 0, 2);
  world->RunFrames(3);
  b->sorting_order = 0;  // after the last frame, before the first read
  EXPECT_EQ(Order(), (std::vector<std::string>{"atlas/b", "atlas/a"}));
  EXPECT_EQ(world->State<Drawing>().BuiltFrame(), world->time().frame_count);
  world->RunFrames(1);
  a->sorting_order = -1;  // after this frame: its list keeps the order it drew
  EXPECT_EQ(Order(), (std::vector<std::string>{"atlas/b", "atlas/a"}));
  EXPECT_EQ(world->State<Drawing>().DrawList()[0].sorting_order, 0);
  world->RunFrames(1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"atlas/a", "atlas/b"}));
  EXPECT_EQ(world->State<Drawing>().BuiltFrame(), world->time().frame_count);
}

// Unread (a headless run), renderers keep coming and going: the order stays
// bounded, and when the list is read at last it holds just the live ones, in
// creation order, each still hidden correctly from its place.
TEST_F(DrawTest, AnUnreadListStaysBoundedWhileRenderersComeAndGo) {
  std::vector<engine::SceneObject*> live;
  int made = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    for (int i = 0; i < 4; ++i) live.push_back(&Sprite("s" + std::to_string(made++), 0, 0)->object());
    while (live.size() > 8) {
      world->Destroy(live.front());
      live.erase(live.begin());
    }
    world->RunFrames(1);
  }
  EXPECT_LT(world->State<Drawing>().OrderEntries(), 1200u);
  std::vector<std::string> expected;
  for (int i = made - 8; i < made; ++i) expected.push_back("atlas/s" + std::to_string(i));
  EXPECT_EQ(Order(), expected);
  live[3]->SetActive(false);
  world->RunFrames(1);
  expected.erase(expected.begin() + 3);
  EXPECT_EQ(Order(), expected);
}

TEST_F(DrawTest, HiddenDisabledUnnamedAndDestroyedRenderersAreLeftOut) {
  Sprite("shown", 0, 0);
  Sprite("hidden", 0, 1)->object().SetActive(false);
  Sprite("disabled", 0, 2)->SetEnabled(false);
  Sprite("blank", 0, 3)->sprite.clear();
  world->Destroy(&Sprite("gone", 0, 4)->object());
  world->RunFrames(2);
  EXPECT_EQ(Order(), (std::vector<std::string>{"atlas/shown"}));
  EXPECT_EQ(world->State<Drawing>().ShownCount(), 2u) << "only active, enabled renderers are walked";
}

// Renderers shown, hidden and shown again in any order come back in their
// creation order, and one that dies while shown is gone from the next list.
TEST_F(DrawTest, RenderersComingAndGoingKeepTheirCreationOrder) {
  SpriteRenderer* a = Sprite("a", 0, 0);
  SpriteRenderer* b = Sprite("b", 0, 0);
  SpriteRenderer* c = Sprite("c", 0, 0);
  world->RunFrames(1);
  a->object().SetActive(false);
  b->SetEnabled(false);
  world->RunFrames(1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"atlas/c"}));
  b->SetEnabled(true);
  a->object().SetActive(true);
  world->DestroyNow(&c->object());
  world->RunFrames(1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"atlas/a", "atlas/b"}));
}

// The list kept in order between frames matches a full sort of the shown
// renderers by layer, order and creation, frame after frame, while orders and
// layers change (a few, as moving sprites do, or all at once), renderers come,
// go, come back and die, and some land on equal keys.
TEST_F(DrawTest, KeptOrderMatchesAFullSortWhileKeysAndRenderersChange) {
  std::vector<SpriteRenderer*> all;
  std::uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  for (int i = 0; i < 120; ++i) all.push_back(Sprite("s" + std::to_string(i), next(3), next(40) - 20));
  for (int frame = 0; frame < 60; ++frame) {
    const bool shuffle_all = frame % 20 == 10;
    for (std::size_t i = 0; i < all.size(); ++i) {
      SpriteRenderer* r = all[i];
      if (r == nullptr) continue;
      if (shuffle_all || next(10) == 0) r->sorting_order = next(40) - 20;
      if (next(40) == 0) r->sorting_layer = next(3);
      if (next(25) == 0) r->object().SetActive(!r->object().activeSelf());
      // A renderer without a picture stays shown but is left out of the list.
      if (next(30) == 0) r->sprite = r->sprite.empty() ? "atlas/" + r->object().name() : std::string();
      if (next(80) == 0) {
        world->DestroyNow(&r->object());
        all[i] = nullptr;
      }
    }
    if (next(3) == 0) all.push_back(Sprite("n" + std::to_string(frame), next(3), next(40) - 20));
    world->RunFrames(1);
    std::vector<const SpriteRenderer*> want;
    for (const SpriteRenderer* r : all)
      if (r != nullptr && r->object().activeInHierarchy() && !r->sprite.empty()) want.push_back(r);
    std::sort(want.begin(), want.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
      if (a->sorting_layer != b->sorting_layer) return a->sorting_layer < b->sorting_layer;
      if (a->sorting_order != b->sorting_order) return a->sorting_order < b->sorting_order;
      return a->Sequence() < b->Sequence();
    });
    const auto& list = world->State<Drawing>().DrawList();
    ASSERT_EQ(list.size(), want.size()) << "frame " << frame;
    for (std::size_t i = 0; i < list.size(); ++i)
      ASSERT_EQ(list[i].renderer, want[i]) << "frame " << frame << ", place " << i;
    std::size_t shown = 0;
    for (const SpriteRenderer* r : all)
      if (r != nullptr && r->object().activeInHierarchy()) ++shown;
    EXPECT_EQ(world->State<Drawing>().ShownCount(), shown);
  }
}

// The packed key orders layers first, then orders, then creation, and holds
// values past its ranges to their ends.
TEST(DrawSortKey, OrdersLayerThenOrderThenCreationAndHoldsItsRanges) {
  using engine::Drawing;
  EXPECT_LT(Drawing::SortKey(-1, 500000, 9), Drawing::SortKey(0, -500000, 1));
  EXPECT_LT(Drawing::SortKey(0, -1, 99), Drawing::SortKey(0, 0, 1));
  EXPECT_LT(Drawing::SortKey(3, 7, 1), Drawing::SortKey(3, 7, 2));
  EXPECT_EQ(Drawing::SortKey(5000, 0, 1), Drawing::SortKey(2047, 0, 1));
  EXPECT_EQ(Drawing::SortKey(0, -9000000, 1), Drawing::SortKey(0, -524288, 1));
  EXPECT_LT(Drawing::SortKey(-2048, -524288, 0), Drawing::SortKey(-2048, -524288, 1));
}

TEST_F(DrawTest, ItemsCarryWorldPlacementColourFlipAndMaterial) {
  engine::SceneObject* parent = world->CreateObject("Parent");
  parent->SetLocalPosition({10, 20, 0});
  parent->SetLocalScale({2, 2, 1});
  SpriteRenderer* r = Sprite("child", 1, 0, parent);
  r->object().SetLocalPosition({1, 0, 0});
  r->color = {1, 0.5f, 0.25f, 0.75f};
  r->flip_x = true;
  r->material.SetFloat("_Fade", 0.3f);
  world->RunFrames(1);
  ASSERT_EQ(world->State<Drawing>().DrawList().size(), 1u);
  const auto& item = world->State<Drawing>().DrawList()[0];
  EXPECT_EQ(item.renderer, r);
  EXPECT_FLOAT_EQ(item.position.x, 12);
  EXPECT_FLOAT_EQ(item.position.y, 20);
  EXPECT_FLOAT_EQ(item.scale.x, 2);
  EXPECT_EQ(item.color, (engine::Color{1, 0.5f, 0.25f, 0.75f}));
  EXPECT_TRUE(item.flip_x);
  EXPECT_FALSE(item.flip_y);
  ASSERT_NE(item.material, nullptr);
  EXPECT_FLOAT_EQ(item.material->GetFloat("_Fade"), 0.3f);
}

TEST_F(DrawTest, MaterialFloatsAreSetAddedAndReadWithAFallback) {
  engine::Material m;
  EXPECT_FALSE(m.HasFloat("_Amount"));
  EXPECT_FLOAT_EQ(m.GetFloat("_Amount", 7), 7);
  m.SetFloat("_Amount", 0.5f);
  m.SetFloat("_Amount", 0.75f);
  EXPECT_EQ(m.floats.size(), 1u);
  EXPECT_FLOAT_EQ(m.GetFloat("_Amount"), 0.75f);
}

TEST_F(DrawTest, TemplateBindsEveryRendererField) {
  engine::RegisterEngineTypes(world->types());
  auto tree = nlohmann::json::parse(R"({"name":"Fx","components":[{"type":"SpriteRenderer","sprite":"fx/glow",
      "color":[1,1,1,0.5],"flip_x":false,"flip_y":true,"sorting_layer":3,"sorting_order":-4,
      "material":{"shader":"Sprites/Fade","floats":[{"name":"_Fade","value":0.25}]}}]})");
  auto* r = world->Instantiate(tree, "test")->GetComponent<SpriteRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(world.log.Errors(), 0);
  EXPECT_EQ(r->sprite, "fx/glow");
  EXPECT_FLOAT_EQ(r->color.a, 0.5f);
  EXPECT_TRUE(r->flip_y);
  EXPECT_EQ(r->sorting_layer, 3);
  EXPECT_EQ(r->sorting_order, -4);
  EXPECT_EQ(r->material.shader, "Sprites/Fade");
  EXPECT_FLOAT_EQ(r->material.GetFloat("_Fade"), 0.25f);
}

// Names stand for layer numbers: a renderer placed by name sorts exactly as
// one given the number, so templates that give numbers keep their order.
TEST_F(DrawTest, NamedSortingLayersPlaceRenderersByTheirNumbers) {
  Drawing& drawing = world->State<Drawing>();
  EXPECT_EQ(drawing.SortingLayerOf("Default"), 0);
  EXPECT_TRUE(drawing.DefineSortingLayer("Ground", 2));
  EXPECT_TRUE(drawing.DefineSortingLayer("Air", 3));
  EXPECT_TRUE(drawing.DefineSortingLayer("Ground", 2)) << "the same definition again is quiet";
  EXPECT_TRUE(drawing.DefineSortingLayer("Walkers", 2)) << "a second name for a number";
  EXPECT_EQ(world.log.Errors(), 0);

  SpriteRenderer* flyer = Sprite("flyer", 0, 0);
  SpriteRenderer* walker = Sprite("walker", 0, 50);
  Sprite("overlay", 3, 10);
  Sprite("floor", 1, 99);
  EXPECT_TRUE(flyer->SetSortingLayer("Air"));
  EXPECT_TRUE(walker->SetSortingLayer("Walkers"));
  EXPECT_EQ(flyer->sorting_layer, 3);
  EXPECT_EQ(walker->sorting_layer, 2);
  EXPECT_EQ(walker->SortingLayerName(), "Ground") << "a number reads as its first name";
  world->RunFrames(1);
  EXPECT_EQ(Order(),
            (std::vector<std::string>{"atlas/floor", "atlas/walker", "atlas/flyer", "atlas/overlay"}));

  EXPECT_FALSE(walker->SetSortingLayer("Sky"));
  EXPECT_EQ(walker->sorting_layer, 2) << "an unknown name leaves the renderer where it was";
  EXPECT_TRUE(
      world.log.Contains(engine::LogLevel::Error, "SpriteRenderer on 'walker': no sorting layer 'Sky'"));
  EXPECT_FALSE(drawing.DefineSortingLayer("Air", 7));
  EXPECT_FALSE(drawing.DefineSortingLayer("", 7));
  EXPECT_EQ(drawing.SortingLayerOf("Air"), 3) << "a taken name keeps its number";
  EXPECT_FALSE(drawing.SortingLayerOf("Sky").has_value());
  EXPECT_EQ(drawing.SortingLayerName(7), "");
  EXPECT_EQ(world.log.Errors(), 3);
}

}  // namespace
