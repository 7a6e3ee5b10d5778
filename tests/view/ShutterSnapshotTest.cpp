#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/view/FrameSnapshots.h"
#include "game/frame/Fader.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/BattleStart.h"

namespace {

using game::Fader;

struct Picture {
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;
  std::size_t Pixels() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
  const std::uint8_t* At(std::size_t i) const { return rgba.data() + i * 4; }
  // Pixels of exactly the colour of pixel `of`.
  std::size_t CountLike(std::size_t of) const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < Pixels(); ++i)
      n += At(i)[0] == At(of)[0] && At(i)[1] == At(of)[1] && At(i)[2] == At(of)[2] ? 1 : 0;
    return n;
  }
  std::size_t Differing(const Picture& other) const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < Pixels(); ++i)
      n += At(i)[0] != other.At(i)[0] || At(i)[1] != other.At(i)[1] || At(i)[2] != other.At(i)[2] ? 1 : 0;
    return n;
  }
};

// The shutter of the initial scene over the battle of area 1001, as the
// player sees it: open it adds nothing to the picture; closing, its two bands
// grow from the top and bottom edges; closed, they hide the whole screen.
TEST(ShutterSnapshot, BandsHideTheScreenAsTheShutterCloses) {
  testing_support::GameWorld world;
  engine::FrameSnapshots snapshots(*world);
  game::Scene_Battle* battle = testing_support::StartAreaBattle(*world, 1001);
  ASSERT_NE(battle, nullptr);
  ASSERT_EQ(Fader::Mode(*world), Fader::MODE::FADEIN_COMPLETE);
  auto capture = [&] {
    Picture p;
    EXPECT_TRUE(snapshots.Capture(p.rgba, p.width, p.height));
    return p;
  };

  // Open: the same picture as one drawn without the shutter at all.
  const Picture open = capture();
  ASSERT_GT(open.Pixels(), 0u);
  engine::SceneObject* shutter = world->Find("AppBase/Fader");
  ASSERT_NE(shutter, nullptr);
  auto* canvas = shutter->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  canvas->SetEnabled(false);
  const Picture without = capture();
  canvas->SetEnabled(true);
  EXPECT_EQ(open.Differing(without), 0u) << "an open shutter shows nothing";

  // The player retires from the pause window: the shutter closes.
  battle->OnButtonPause();
  world->RunFrames(1);
  battle->OnRetire();
  ASSERT_EQ(Fader::Mode(*world), Fader::MODE::FADEOUT);
  world->RunFixedSteps(8);
  ASSERT_EQ(world->State<Fader::State>().cnt, 8);
  const Picture half = capture();
  // Eight steps of fifteen: each band covers 8/15 of its half of the screen.
  const double covered = static_cast<double>(half.CountLike(0)) / static_cast<double>(half.Pixels());
  EXPECT_NEAR(covered, 8.0 / 15.0, 0.02);
  const std::size_t last = half.Pixels() - 1;
  EXPECT_EQ(half.CountLike(last), half.CountLike(0)) << "both edges are band";
  EXPECT_GT(half.Differing(open), half.Pixels() / 3);

  ASSERT_TRUE(world->RunUntil([&] { return Fader::isFadeOutEnd(*world); }, 20));
  const Picture closed = capture();
  EXPECT_EQ(closed.CountLike(0), closed.Pixels()) << "closed, the bands cover every pixel";
  // The bands' colour is the one the half-closed picture showed at its edges.
  EXPECT_EQ(closed.Differing(half), half.Pixels() - half.CountLike(0));
}

}  // namespace
