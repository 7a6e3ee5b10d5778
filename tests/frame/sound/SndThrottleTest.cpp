#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/frame/sound/MainGameSE.h"
#include "game/frame/sound/Snd.h"
#include "tests/frame/sound/SndTestSupport.h"

using engine::AudioSource;
using game::Snd;
using CH = game::Snd::CH;

namespace {

using snd_test::SndTest;
using snd_test::SoundRig;

// ---- The battle's effect throttle -----------------------------------------------

TEST_F(SndTest, ThrottlePlaysAnIdOncePerFrameAndNotAgainWithin50Ms) {
  const struct {
    int millis_per_frame;
    int expected_plays;  // over 12 frames of asking twice per frame
  } cases[] = {{20, 3}, {50, 6}, {5, 1}};
  for (const auto& c : cases) {
    SoundRig rig;  // a clean clock and channel for each case
    auto* se = rig.world->CreateObject("Battle")->AddComponent<game::MainGameSE>();
    EXPECT_EQ(game::MainGameSE::Instance(*rig.world), se);
    AudioSource* shots = rig.Source(CH::SE_ONESHOT);
    std::vector<std::int64_t> played_at;
    for (int frame = 0; frame < 12; ++frame) {
      se->Play(1006);
      se->Play(1006);
      EXPECT_EQ(se->SEQueue().size(), 1u);
      const int before = shots->PlayCount();
      rig.world->RunFrames(1);
      if (shots->PlayCount() > before) played_at.push_back(rig.world->clock().NowMillis());
      rig.world->manual_clock()->Advance(c.millis_per_frame);
    }
    EXPECT_EQ(static_cast<int>(played_at.size()), c.expected_plays) << c.millis_per_frame << " ms per frame";
    for (std::size_t i = 1; i < played_at.size(); ++i) EXPECT_GE(played_at[i] - played_at[i - 1], 50);
  }
}

TEST_F(SndTest, ThrottleLetsDifferentIdsThroughTogetherAndLeavesWithItsScene) {
  auto* se = world->CreateObject("Battle")->AddComponent<game::MainGameSE>();
  se->Play(1006);
  se->Play(1007);
  world->RunFrames(2);
  EXPECT_EQ(Source(CH::SE_ONESHOT)->OneShots().size(), 2u);
  world->Destroy(&se->object());
  world->RunFrames(1);
  EXPECT_EQ(game::MainGameSE::Instance(*world), nullptr);
}

}  // namespace
