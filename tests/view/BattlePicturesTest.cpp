#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw/Drawing.h"
#include "engine/view/FramePainter.h"
#include "engine/view/FrameSnapshots.h"
#include "game/battle/map/BattleMapController.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/BattleStart.h"

namespace {

// Battle 1001 well under way: the familiar, an enemy, an enemy's shadow and a
// bullet each stand on the screen in a picture of its own colour, and no
// sprite of the frame is drawn as a placeholder.
TEST(BattlePictures, FamiliarEnemyShadowAndBulletAreToldApart) {
  testing_support::GameWorld world;
  engine::ViewConfig config;
  config.tile_cell_size = game::BattleMapController::kTileSize;
  engine::FrameSnapshots snapshots(*world, config);
  ASSERT_NE(testing_support::StartAreaBattle(*world, 1001), nullptr);
  world->RunFrames(1800 - world->time().frame_count);
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(snapshots.Capture(rgba, w, h));
  EXPECT_TRUE(snapshots.painter()->PlaceholderNames().empty())
      << "first placeholder: " << snapshots.painter()->PlaceholderNames().front();

  // Of each kind (by the start of its name) the sprite farthest from the
  // familiar, so that none stands in front of another.
  const std::array<std::string_view, 4> kinds = {"tsukaima/chara_", "enemy_", "battle/shadow", "bullet"};
  std::array<const engine::DrawItem*, 4> found{};
  const auto& list = world->State<engine::Drawing>().DrawList();
  for (const engine::DrawItem& item : list)
    if (std::string_view(item.sprite).substr(0, kinds[0].size()) == kinds[0]) found[0] = &item;
  ASSERT_NE(found[0], nullptr) << "no familiar drawn";
  auto distance = [&](const engine::DrawItem& item) {
    const float dx = item.position.x - found[0]->position.x, dy = item.position.y - found[0]->position.y;
    return dx * dx + dy * dy;
  };
  for (const engine::DrawItem& item : list)
    for (std::size_t k = 1; k < kinds.size(); ++k)
      if (std::string_view(item.sprite).substr(0, kinds[k].size()) == kinds[k] &&
          (!found[k] || distance(item) > distance(*found[k])))
        found[k] = &item;
  std::array<std::array<int, 3>, 4> colour{};
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    ASSERT_NE(found[k], nullptr) << "no " << kinds[k] << " sprite drawn";
    // A little above the sprite's pivot, inside the painted shape.
    engine::Vec3 at = found[k]->position;
    if (k == 1) at.y += 8;  // the enemy's pivot lies low in its body
    if (k == 2) at.y -= 3;  // the shadow's lower half, clear of its enemy
    const engine::Vec2 pixel = snapshots.painter()->WorldToPixel(at);
    const int x = static_cast<int>(pixel.x), y = static_cast<int>(pixel.y);
    ASSERT_TRUE(x >= 0 && x < w && y >= 0 && y < h) << kinds[k];
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
    colour[k] = {p[0], p[1], p[2]};
    SCOPED_TRACE(found[k]->sprite);
  }
  for (std::size_t a = 0; a < kinds.size(); ++a)
    for (std::size_t b = a + 1; b < kinds.size(); ++b) {
      const int d = std::abs(colour[a][0] - colour[b][0]) + std::abs(colour[a][1] - colour[b][1]) +
                    std::abs(colour[a][2] - colour[b][2]);
      EXPECT_GT(d, 40) << found[a]->sprite << " and " << found[b]->sprite << " look alike: " << colour[a][0]
                       << "," << colour[a][1] << "," << colour[a][2] << " / " << colour[b][0] << ","
                       << colour[b][1] << "," << colour[b][2];
    }
}

}  // namespace
