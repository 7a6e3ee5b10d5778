#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/hud/BattleTutorialWindow.h"
#include "game/battle/scene/BattleServices.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/data/GlobalData.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/data/PlayerItemManager.h"
#include "tests/battle/hud/HudBattle.h"
#include "tests/support/game/FightArea.h"

namespace {

using WState = game::BattleTutorialWindow::State;

// One thing the player reads or presses on the battle screen: a button (with
// everything drawn inside it), a text, or a picture of a panel.
struct Element {
  enum class Kind { Button, Text, Picture };
  Kind kind;
  const engine::SceneObject* object;
  engine::Rect rect;
};

bool HandlesTouches(const engine::SceneObject& o) {
  for (const auto& c : o.components())
    if (c->enabled() && dynamic_cast<const engine::PointerHandler*>(c.get()) != nullptr) return true;
  return false;
}

void Collect(const engine::SceneObject& o, const engine::UiSystem& ui, std::vector<Element>& out) {
  if (!o.activeSelf()) return;
  const auto* rect = o.GetComponent<engine::RectTransform>();
  const auto on_screen = rect != nullptr ? ui.ScreenRect(*rect) : std::nullopt;
  if (on_screen && on_screen->width > 0 && on_screen->height > 0) {
    if (HandlesTouches(o)) {
      out.push_back({Element::Kind::Button, &o, *on_screen});
      return;  // what a button draws inside it is the button
    }
    if (o.GetComponent<engine::Text>() != nullptr)
      out.push_back({Element::Kind::Text, &o, *on_screen});
    else if (o.GetComponent<engine::Image>() != nullptr)
      out.push_back({Element::Kind::Picture, &o, *on_screen});
  }
  for (const engine::SceneObject* child : o.children()) Collect(*child, ui, out);
}

bool IsBelow(const engine::SceneObject* o, const engine::SceneObject* ancestor) {
  for (; o != nullptr; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// Overlap by more than half a pixel each way (neighbours may touch).
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  constexpr float kSlack = 0.5f;
  return a.x + kSlack < b.xMax() && b.x + kSlack < a.xMax() && a.y + kSlack < b.yMax() &&
         b.y + kSlack < a.yMax();
}

std::string Describe(const Element& e) {
  return e.object->Path() + " [" + std::to_string(e.rect.x) + ", " + std::to_string(e.rect.y) + " " +
         std::to_string(e.rect.width) + " x " + std::to_string(e.rect.height) + "]";
}

class HudLayoutTest : public hud_test::HudBattle, public ::testing::WithParamInterface<engine::Vec2> {
 protected:
  void SetUp() override {
    const engine::Vec2 screen = GetParam();
    engine::Input::Of(*world).SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    StartUp();
  }
  // Every pair of the screen's elements that overlap is a failure; the
  // canvases' sort orders by name.
  std::map<std::string, int> ExpectNoOverlap() {
    const engine::UiSystem& ui = engine::UiSystem::Of(*world);
    std::vector<Element> elements;
    std::map<std::string, int> orders;
    engine::UiSystem::Of(*world).ForEachCanvas([&](engine::Canvas* canvas) {
      if (!canvas->IsActiveAndEnabled()) return;
      orders[canvas->object().name()] = canvas->sort_order;
      for (const engine::SceneObject* child : canvas->object().children()) Collect(*child, ui, elements);
    });
    EXPECT_GT(elements.size(), 20u);
    for (const char* must :
         {"Battle/UI/Controls/PauseButton", "Battle/UI/AreaInfo/Header/Time",
          "Battle/UI/AreaInfo/Header/AreaName", "Battle/UI/BattleCanvas/TsukaimaView/Name",
          "Battle/UI/BattleCanvas/TsukaimaView/Lv", "Battle/UI/BattleCanvas/TsukaimaView/HPText",
          "Battle/UI/BattleCanvas/Hud/JewelText", "Battle/UI/BattleCanvas/Hud/DropItemIcon3",
          "Battle/UI/BattleCanvas/MagicButton", "Battle/UI/BattleCanvas/ShieldButton",
          "Battle/UI/BattleCanvas/CardRow/Card1"}) {
      bool found = false;
      for (const Element& e : elements) found = found || e.object->Path().find(must) != std::string::npos;
      EXPECT_TRUE(found) << must;
    }
    for (std::size_t i = 0; i < elements.size(); ++i)
      for (std::size_t j = i + 1; j < elements.size(); ++j) {
        const Element& a = elements[i];
        const Element& b = elements[j];
        if (a.kind == Element::Kind::Picture && b.kind == Element::Kind::Picture) continue;
        if (IsBelow(a.object, b.object) || IsBelow(b.object, a.object)) continue;
        EXPECT_FALSE(Overlap(a.rect, b.rect)) << Describe(a) << " overlaps " << Describe(b);
      }
    return orders;
  }
};

// A battle of area 1001 with a card in each of the three slots, on the two
// screens the game is laid out for: no text, button or panel picture of the
// HUD lies over another one (pictures of one panel may lie over each other,
// and what lies inside a button or a panel is part of it).
TEST_P(HudLayoutTest, NoTwoHudElementsOverlapWithThreeCards) {
  ASSERT_TRUE(game::Scene_BattleDirectStart::Prepare(*world, 1001));
  game::PlayerEquipment* set = game::PlayerEquipmentManager::GetNowEquipment(*world);
  ASSERT_NE(set, nullptr);
  set->m_BattleItemMstId1 = 4001;
  set->m_BattleItemMstId2 = 4002;
  set->m_BattleItemMstId3 = 4101;
  for (int id : {4001, 4002, 4101}) game::PlayerItemManager::AddItem(*world, id, 3);
  ASSERT_TRUE(world->State<game::GlobalData>().SaveData.Save());
  Enter(1001);
  Run(30);
  auto* cards =
      world->Find("Battle/UI/BattleCanvas/CardRow")->GetComponent<game::BattleCardControllerParent>();
  ASSERT_NE(cards, nullptr);
  ASSERT_EQ(cards->CardCount(), 3);
  ExpectNoOverlap();
  // Inside each card (the outer cards lie turned) its name and its use
  // counts keep apart, in the card's own units.
  for (const char* card : {"Card1", "Card2", "Card3"}) {
    const std::string base =
        std::string("Battle/UI/BattleCanvas/CardRow/") + card + "/Base/Rotate/Select/Use/Frame/";
    auto in_card = [&](const char* part) {
      const engine::SceneObject* o = world->Find(base + part);
      const auto* r = o != nullptr ? o->GetComponent<engine::RectTransform>() : nullptr;
      EXPECT_NE(r, nullptr) << base << part;
      if (r == nullptr) return engine::Rect{};
      const engine::Vec2 at = r->anchored_position, size = r->size_delta;
      return engine::Rect{at.x - size.x / 2, at.y - size.y / 2, size.x, size.y};
    };
    const engine::Rect name = in_card("Name"), counts = in_card("AmountMax");
    EXPECT_FALSE(Overlap(name, counts)) << card << ": its name overlaps its use counts: " << name.y << ".."
                                        << name.yMax() << " and " << counts.y << ".." << counts.yMax();
  }
}

// The tutorial battle, its map's window open on its first page: the window
// covers none of the HUD, and the popups draw above it.
TEST_P(HudLayoutTest, TheTutorialWindowCoversNoHudElementAndPopupsDrawAboveIt) {
  Enter(1001, true);
  ShowWave(1);
  auto* window = game::BattleTutorialWindow::Instance(*world);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(world->RunUntil([&] { return window->state() == WState::Wait; }, 300));
  Run(30);  // the opening animation has ended
  const auto orders = ExpectNoOverlap();
  ASSERT_EQ(orders.count("TutorialWindow"), 1u);
  ASSERT_EQ(orders.count("PopupCanvas"), 1u);
  EXPECT_GT(orders.at("PopupCanvas"), orders.at("TutorialWindow")) << "popups draw above the tutorial window";
}

// The magma wyrm's entry talk over the battle: its skip button lies over
// none of the HUD's texts and buttons (neither the pause button nor the
// clock), and what the talk shows lies inside it.
TEST_P(HudLayoutTest, ABossTalksSkipButtonCoversNoHudElement) {
  Enter(1001);
  Run(30);
  game::BattleServices::FireBattleTalk(*world, game::BattleTalkTiming::BeforeBattle, 100131, {}, 0);
  Run(30);
  const engine::SceneObject* talk = world->Find("BattleTalkController");
  ASSERT_NE(talk, nullptr) << "the boss's talk opens";
  const engine::UiSystem& ui = engine::UiSystem::Of(*world);
  std::vector<Element> elements;
  engine::UiSystem::Of(*world).ForEachCanvas([&](engine::Canvas* canvas) {
    if (!canvas->IsActiveAndEnabled()) return;
    for (const engine::SceneObject* child : canvas->object().children()) Collect(*child, ui, elements);
  });
  const Element* skip = nullptr;
  for (const Element& e : elements)
    if (e.object->parent() == talk && e.object->name() == "Skip") skip = &e;
  ASSERT_NE(skip, nullptr);
  for (const Element& e : elements) {
    if (e.kind == Element::Kind::Picture || IsBelow(e.object, talk)) continue;
    EXPECT_FALSE(Overlap(skip->rect, e.rect)) << Describe(*skip) << " overlaps " << Describe(e);
  }
}

// The knight's entry talk, where the knight and the familiar both stand and
// speak: while a window is open, the face of each standing character shows
// clear of it and inside the screen.
TEST_P(HudLayoutTest, TalkFacesShowClearOfTheTalkWindow) {
  Enter(1001);
  Run(30);
  game::BattleServices::FireBattleTalk(*world, game::BattleTalkTiming::BeforeBattle, 100105, {}, 0);
  const engine::UiSystem& ui = engine::UiSystem::Of(*world);
  const engine::Vec2 screen{static_cast<float>(GetParam().x), static_cast<float>(GetParam().y)};
  for (int i = 0; i < 120 && world->Find("BattleTalkController") == nullptr; ++i) Run(1);
  ASSERT_NE(world->Find("BattleTalkController"), nullptr) << "the knight's talk opens";
  std::map<std::string, int> checked;  // frames each face was checked against an open window
  for (int frame = 0; frame < 1200 && world->Find("BattleTalkController") != nullptr; ++frame) {
    Run(1);
    // A page typed out in its window at full size (not opening or closing).
    const game::TalkMessage* balloon = game::TalkMessage::Instance(*world);
    const bool settled = balloon != nullptr && !balloon->IsClosing() && balloon->UpdateText() != nullptr &&
                         balloon->UpdateText()->IsComplete();
    const engine::SceneObject* talk = world->Find("BattleTalkController");
    if (talk == nullptr) break;
    if (!settled) continue;
    std::vector<Element> shown;
    Collect(*talk, ui, shown);
    std::vector<const Element*> windows, faces;
    for (const Element& e : shown) {
      const auto* image = e.object->GetComponent<engine::Image>();
      if (e.kind != Element::Kind::Picture || image == nullptr || image->DrawnColor().a < 0.5f) continue;
      if (e.object->name().rfind("Balloon", 0) == 0) windows.push_back(&e);
      if (e.object->name() == "Face") faces.push_back(&e);
    }
    for (const Element* face : faces) {
      EXPECT_TRUE(face->rect.x >= 0 && face->rect.y >= 0 && face->rect.xMax() <= screen.x &&
                  face->rect.yMax() <= screen.y)
          << Describe(*face) << " leaves the screen";
      for (const Element* window : windows) {
        EXPECT_FALSE(Overlap(face->rect, window->rect))
            << Describe(*face) << " lies under " << Describe(*window);
        ++checked[face->object->parent()->name()];
      }
    }
    testing_support::TapBattleTalk(*world);
  }
  EXPECT_EQ(world->Find("BattleTalkController"), nullptr) << "the talk ends";
  EXPECT_EQ(checked.size(), 2u) << "the knight's face and the familiar's were both seen with a window open";
}

// Whatever passes behind the top of the screen (a boss standing high, its
// falling rocks), the area row stays readable: each of its texts lies on a
// nearly opaque band of its own. And each counter of the pickups has the
// picture of what it counts at its left, on its row.
TEST_P(HudLayoutTest, AreaRowLiesOnItsBandAndEachCounterBesideItsPicture) {
  Enter(1001);
  Run(30);
  const engine::UiSystem& ui = engine::UiSystem::Of(*world);
  auto rect_of = [&](const engine::SceneObject& o) {
    const auto* r = o.GetComponent<engine::RectTransform>();
    return r != nullptr ? ui.ScreenRect(*r) : std::nullopt;
  };
  auto inside = [](const engine::Rect& in, const engine::Rect& out) {
    constexpr float kSlack = 0.5f;
    return in.x + kSlack >= out.x && in.xMax() <= out.xMax() + kSlack && in.y + kSlack >= out.y &&
           in.yMax() <= out.yMax() + kSlack;
  };
  auto elements_under = [&](const char* path) {
    std::vector<Element> out;
    const engine::SceneObject* root = world->Find(path);
    EXPECT_NE(root, nullptr) << path;
    if (root != nullptr) Collect(*root, ui, out);
    return out;
  };
  const std::vector<Element> texts = elements_under("Battle/UI/AreaInfo");
  int on_band = 0;
  for (const Element& e : texts) {
    if (e.kind != Element::Kind::Text) continue;
    bool backed = false;
    for (const engine::SceneObject* up = e.object->parent(); up != nullptr && !backed; up = up->parent()) {
      const auto* band = up->GetComponent<engine::Image>();
      const auto box = rect_of(*up);
      backed = band != nullptr && band->color.a >= 0.8f && box && inside(e.rect, *box);
    }
    EXPECT_TRUE(backed) << Describe(e) << " lies on no band of its own";
    on_band += backed ? 1 : 0;
  }
  EXPECT_GE(on_band, 6) << "the area name, the wave row and the clock";

  const std::vector<Element> items = elements_under("Battle/UI/BattleCanvas/Hud");
  int counters = 0;
  for (const Element& text : items) {
    if (text.kind != Element::Kind::Text) continue;
    ++counters;
    const Element* picture = nullptr;
    for (const Element& p : items) {
      const float middle = p.rect.y + p.rect.height / 2;
      if (p.kind == Element::Kind::Picture && p.rect.xMax() <= text.rect.x + 0.5f &&
          p.rect.xMax() >= text.rect.x - 16 && middle > text.rect.y && middle < text.rect.yMax())
        picture = &p;
    }
    EXPECT_NE(picture, nullptr) << Describe(text) << " has no picture of what it counts";
  }
  EXPECT_EQ(counters, 5) << "jewels, experience and the three grades of boxes";
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest,
                         ::testing::Values(engine::Vec2{640, 960}, engine::Vec2{720, 1280}));

}  // namespace
