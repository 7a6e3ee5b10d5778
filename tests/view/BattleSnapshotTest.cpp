#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/draw/Drawing.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/view/FrameSnapshots.h"
#include "engine/view/ViewText.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/map/BattleMapController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/BattleStart.h"

namespace {

bool IsBelow(const engine::SceneObject* o, const engine::SceneObject* ancestor) {
  for (; o != nullptr; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// The battle of area 1001 as the game starts it: the field's picture and the
// familiar's picture where the map puts the familiar.
TEST(BattleSnapshot, FamiliarPictureStandsAtItsStartPosition) {
  testing_support::GameWorld world;
  engine::ViewConfig config;
  config.tile_cell_size = game::BattleMapController::kTileSize;
  engine::FrameSnapshots snapshots(*world, config);
  ASSERT_NE(testing_support::StartAreaBattle(*world, 1001), nullptr);
  world->RunFrames(10);
  const auto* map = game::BattleMapController::Instance(*world);
  ASSERT_NE(map, nullptr);
  game::BattleTsukaimaObject* familiar = nullptr;
  for (engine::SceneObject* root : world->roots())
    if (!familiar) familiar = root->GetComponentInChildren<game::BattleTsukaimaObject>();
  ASSERT_NE(familiar, nullptr);
  const engine::Vec2 start = map->TsukaimaFirstPosition() * game::BattleMapController::kTileSize;

  // The familiar's topmost sprite in the frame's draw list.
  const engine::DrawItem* top = nullptr;
  for (const engine::DrawItem& item : world->State<engine::Drawing>().DrawList())
    if (IsBelow(&item.renderer->object(), &familiar->object())) top = &item;
  ASSERT_NE(top, nullptr);
  const std::string sprite(top->sprite);
  const engine::Vec3 at = top->position;
  EXPECT_NEAR(at.x, start.x, 1.0f);
  EXPECT_NEAR(at.y, start.y, 1.0f);

  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(snapshots.Capture(rgba, w, h));
  const engine::Vec2 pixel = snapshots.painter()->WorldToPixel(at);
  const int x = static_cast<int>(pixel.x), y = static_cast<int>(pixel.y);
  ASSERT_TRUE(x >= 12 && x + 12 < w && y >= 12 && y + 12 < h);
  EXPECT_TRUE(snapshots.painter()->PlaceholderNames().empty()) << sprite;
  // Without the familiar the same pixels are the field's: most of them change.
  familiar->object().SetActive(false);
  world->RunFrames(1);
  std::vector<std::uint8_t> without;
  ASSERT_TRUE(snapshots.Capture(without, w, h));
  int changed = 0;
  for (int dy = -12; dy <= 12; dy += 4)
    for (int dx = -12; dx <= 12; dx += 4) {
      const std::size_t i = (static_cast<std::size_t>(y + dy) * w + (x + dx)) * 4;
      if (std::abs(rgba[i] - without[i]) + std::abs(rgba[i + 1] - without[i + 1]) +
              std::abs(rgba[i + 2] - without[i + 2]) >
          30)
        ++changed;
    }
  EXPECT_GT(changed, 49 / 2) << sprite;
  // The field's picture lies around it: the centre of the map is not the black background.
  const engine::Vec2 centre = snapshots.painter()->WorldToPixel({0, 0, 0});
  const std::uint8_t* c =
      rgba.data() +
      (static_cast<std::size_t>(centre.y + 60) * w + static_cast<std::size_t>(centre.x + 60)) * 4;
  EXPECT_GT(c[0] + c[1] + c[2], 120);
}

// The magic cast by the magic button's tap of the script: a picture of the
// cut-in differs from the picture of the frame before the cast over much of
// the screen (the cut-in's picture and its name).
TEST(BattleSnapshot, TheCutinShowsOverTheField) {
  testing_support::GameWorld world;
  engine::ViewConfig config;
  config.tile_cell_size = game::BattleMapController::kTileSize;
  engine::FrameSnapshots snapshots(*world, config);
  ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world));
  std::string error;
  std::optional<engine::InputScript> script = engine::InputScript::Load(
      std::filesystem::path(TEST_FIXTURE_DIR) / "battle" / "area1001_magic_input.json", error);
  ASSERT_TRUE(script) << error;
  script->ApplyScreen(engine::Input::Of(*world));
  ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*world, 1001));
  auto run_to = [&](std::int64_t frame) {
    while (world->time().frame_count < frame) {
      script->Feed(engine::Input::Of(*world), world->time().frame_count + 1);
      world->RunFrames(1);
    }
  };
  run_to(399);
  const auto* scene = game::Scene_Battle::Instance(*world);
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->State(), game::Scene_Battle::STATE::CONTROLABLE);
  std::vector<std::uint8_t> before, during;
  int w = 0, h = 0, w2 = 0, h2 = 0;
  ASSERT_TRUE(snapshots.Capture(before, w, h));
  run_to(440);
  ASSERT_EQ(scene->State(), game::Scene_Battle::STATE::CUTIN);
  ASSERT_TRUE(snapshots.Capture(during, w2, h2));
  ASSERT_EQ(w, w2);
  ASSERT_EQ(h, h2);
  std::size_t changed = 0;
  for (std::size_t i = 0; i + 3 < before.size(); i += 4) {
    const int d = std::abs(before[i] - during[i]) + std::abs(before[i + 1] - during[i + 1]) +
                  std::abs(before[i + 2] - during[i + 2]);
    if (d > 60) ++changed;
  }
  EXPECT_GT(changed, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) / 10)
      << "pixels changed by the cut-in: " << changed;
}

}  // namespace
