#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/view/FrameSnapshots.h"
#include "game/frame/widgets/TapEffect.h"
#include "tests/support/TestWorld.h"

namespace {

// A touch on the title as the player sees it: the touch effect's particles
// show where the finger is, over the title's screen (its canvases), and
// nothing shows once they have died.
TEST(TouchEffectSnapshot, ParticlesShowOverTheScreenWhereTheFingerIs) {
  testing_support::GameWorld world;
  engine::FrameSnapshots snapshots(*world);
  world->LoadSceneAsync("Scene_Initialize");
  ASSERT_TRUE(world->RunUntil([&] { return world->CurrentSceneName() == "Scene_Title"; }, 60));
  world->RunFrames(60);  // the shutter open, the screen still
  const auto* effect = world->Find("AppBase/TapEffect")->GetComponent<game::TapEffect>();
  ASSERT_NE(effect, nullptr);
  const engine::ParticleSystem* tap = effect->tap_effects.at(0).Get();
  ASSERT_NE(tap, nullptr);

  auto pixel_at_tap = [&] {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(snapshots.Capture(rgba, w, h));
    const engine::Vec2 p = snapshots.painter()->WorldToPixel(tap->Position());
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    EXPECT_TRUE(x >= 0 && x < w && y >= 0 && y < h);
    const std::uint8_t* px = rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
    return std::vector<int>{px[0], px[1], px[2]};
  };
  // Below the start button and below the offline notice the title shows
  // without a server, on the title's own dark backdrop.
  const engine::Vec2 finger{150, 150};
  engine::Input::Of(*world).Press(0, finger);
  world->RunFrames(1);
  ASSERT_EQ(tap->ParticleCount(), 1);
  const std::vector<int> shown = pixel_at_tap();
  ASSERT_NE(snapshots.painter(), nullptr);
  const engine::Vec2 on_screen = snapshots.painter()->WorldToPixel(tap->Position());
  EXPECT_NEAR(on_screen.x, finger.x, 1.0f) << "under the finger";
  EXPECT_NEAR(on_screen.y, 960 - finger.y, 1.0f);
  EXPECT_GT(shown[0] + shown[1] + shown[2], 3 * 170) << "a bright dot over the dark backdrop";
  engine::Input::Of(*world).Release(0);
  world->RunFrames(60);
  ASSERT_EQ(tap->ParticleCount(), 0);
  const std::vector<int> gone = pixel_at_tap();
  EXPECT_LT(gone[0] + gone[1] + gone[2], 3 * 120) << "the backdrop again";
}

}  // namespace
