#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/resource/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/FrameSnapshots.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/data/TsukaimaManager.h"
#include "game/menus/panels/BasicMagicParamView.h"
#include "game/menus/panels/TsukaimaMagicParamView.h"
#include "game/menus/panels/TsukaimaParamView.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/BattleStart.h"

namespace {

// The pixels a text paints: the picture with it less the picture without it.
// Its bounding box in pixels (rows from the top), or nullopt when it paints
// nothing.
struct PixelBox {
  int x0, y0, x1, y1;  // inclusive
};

std::optional<PixelBox> Painted(const std::vector<std::uint8_t>& with,
                                const std::vector<std::uint8_t>& without, int w, int h) {
  std::optional<PixelBox> box;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
      const int d = std::abs(with[i] - without[i]) + std::abs(with[i + 1] - without[i + 1]) +
                    std::abs(with[i + 2] - without[i + 2]);
      if (d <= 60) continue;
      if (!box) box = PixelBox{x, y, x, y};
      box->x0 = std::min(box->x0, x);
      box->y0 = std::min(box->y0, y);
      box->x1 = std::max(box->x1, x);
      box->y1 = std::max(box->y1, y);
    }
  return box;
}

void CollectTexts(engine::SceneObject& o, std::vector<engine::Text*>& out) {
  if (!o.activeSelf()) return;
  if (auto* t = o.GetComponent<engine::Text>(); t != nullptr && !t->text.empty()) out.push_back(t);
  for (engine::SceneObject* child : o.children()) CollectTexts(*child, out);
}

// The equipment panels as their templates ship them, filled with the demo
// familiar, its magics and the basic magics: every text paints inside its
// own rectangle (a longer text wraps inside it, never out of it and so never
// over its neighbours: the magic's element tag, the panel's frame).
TEST(PanelTexts, EveryPanelTextPaintsInsideItsRectangle) {
  testing_support::GameWorld world;
  engine::Input::Of(*world).SetScreenSize(640, 960);
  engine::FrameSnapshots snapshots(*world);
  ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world));
  world->State<game::GlobalData>().SaveData.tsukaimaData.AddTsukaima(*world, 100);
  const game::PlayerEquipment* equip = game::PlayerEquipmentManager::GetNowEquipment(*world);
  ASSERT_NE(equip, nullptr);

  struct Case {
    const char* panel;
    std::function<void(engine::SceneObject&)> fill;
  };
  const Case cases[] = {
      {"TsukaimaParamView",
       [](engine::SceneObject& o) { o.GetComponent<game::TsukaimaParamView>()->SetTsukaima(100); }},
      {"TsukaimaMagicParamView",
       [](engine::SceneObject& o) {
         o.GetComponent<game::TsukaimaMagicParamView>()->SetTsukaimaMagic(10011);
       }},
      {"TsukaimaMagicParamView",
       [](engine::SceneObject& o) {
         o.GetComponent<game::TsukaimaMagicParamView>()->SetTsukaimaMagic(10012);
       }},
      {"BasicMagicParamView",
       [equip](engine::SceneObject& o) {
         o.GetComponent<game::BasicMagicParamView>()->SetBasicMagic(1001, 100, equip);
       }},
      {"BasicMagicParamView",
       [equip](engine::SceneObject& o) {
         o.GetComponent<game::BasicMagicParamView>()->SetBasicMagic(3001, 100, equip);
       }},
  };
  int checked = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    engine::SceneObject* canvas = world->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    engine::TemplateRef t = world->resources().LoadTemplate(std::string("Prefabs/Equipment/") + c.panel);
    ASSERT_TRUE(t);
    engine::SceneObject* panel = world->InstantiateTemplate(t);
    ASSERT_NE(panel, nullptr);
    panel->SetParent(canvas);
    c.fill(*panel);
    world->RunFrames(2);
    std::vector<engine::Text*> texts;
    CollectTexts(*panel, texts);
    EXPECT_GE(texts.size(), 5u);
    std::vector<std::uint8_t> with, without;
    int w = 0, h = 0;
    ASSERT_TRUE(snapshots.Capture(with, w, h));
    for (engine::Text* text : texts) {
      const auto rect = engine::UiSystem::Of(*world).ScreenRect(*text->rect());
      ASSERT_TRUE(rect);
      const std::string shown = text->text;
      text->text.clear();
      world->RunFrames(1);
      ASSERT_TRUE(snapshots.Capture(without, w, h));
      text->text = shown;
      const auto box = Painted(with, without, w, h);
      if (!box) continue;  // under another picture, or in the panel's colour
      ++checked;
      constexpr int kSlack = 2;  // a glyph's soft edge
      const int left = static_cast<int>(rect->x) - kSlack, right = static_cast<int>(rect->xMax()) + kSlack;
      const int top = h - static_cast<int>(rect->yMax()) - kSlack,
                bottom = h - static_cast<int>(rect->y) + kSlack;
      EXPECT_TRUE(box->x0 >= left && box->x1 <= right && box->y0 >= top && box->y1 <= bottom)
          << text->object().Path() << " \"" << shown << "\" paints rows " << box->y0 << ".." << box->y1
          << ", columns " << box->x0 << ".." << box->x1 << "; its rectangle is rows " << top << ".." << bottom
          << ", columns " << left << ".." << right;
    }
    world->DestroyNow(canvas);
    world->RunFrames(1);
  }
  EXPECT_GT(checked, 30);
}

}  // namespace

namespace {

// Every area's name, written in the battle's area row on both screens the
// game is laid out for, paints in one line inside its rectangle on the row's
// band.
TEST(PanelTexts, EveryAreaNamePaintsInsideTheBattleHeader) {
  testing_support::GameWorld world;
  engine::FrameSnapshots snapshots(*world);
  ASSERT_NE(testing_support::StartAreaBattle(*world, 1001), nullptr);
  world->RunFrames(10);
  engine::SceneObject* label = world->Find("Battle/UI/AreaInfo/Header/AreaName");
  ASSERT_NE(label, nullptr);
  auto* text = label->GetComponent<engine::Text>();
  int names = 0;
  for (const auto& [sw, sh] : {std::pair{640, 960}, std::pair{720, 1280}}) {
    SCOPED_TRACE(std::to_string(sw) + " x " + std::to_string(sh));
    engine::Input::Of(*world).SetScreenSize(sw, sh);
    text->text.clear();
    world->RunFrames(2);
    const auto rect = engine::UiSystem::Of(*world).ScreenRect(*text->rect());
    ASSERT_TRUE(rect);
    std::vector<std::uint8_t> with, without;
    int w = 0, h = 0;
    ASSERT_TRUE(snapshots.Capture(without, w, h));
    const float line = static_cast<float>(text->font_size) * rect->height / text->rect()->Size().y;
    for (const game::MstArea& area :
         world->State<game::MasterTables>().Instance<game::MstArea>().DataList()) {
      if (area.name.empty()) continue;
      ++names;
      text->text = area.name;
      world->RunFrames(1);
      ASSERT_TRUE(snapshots.Capture(with, w, h));
      const auto box = Painted(with, without, w, h);
      ASSERT_TRUE(box) << area.name;
      constexpr int kSlack = 2;
      EXPECT_TRUE(box->x0 >= rect->x - kSlack && box->x1 <= rect->xMax() + kSlack &&
                  box->y0 >= h - rect->yMax() - kSlack && box->y1 <= h - rect->y + kSlack)
          << "\"" << area.name << "\" paints rows " << box->y0 << ".." << box->y1 << ", columns " << box->x0
          << ".." << box->x1;
      EXPECT_LT(static_cast<float>(box->y1 - box->y0 + 1), 1.6f * line) << "\"" << area.name << "\" wraps";
    }
  }
  EXPECT_GT(names, 20);
}

}  // namespace
