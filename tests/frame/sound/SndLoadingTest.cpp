#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "game/frame/sound/Snd.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/frame/sound/SndTestSupport.h"
#include "tests/net/NetTestSupport.h"

using engine::AudioSource;
using game::Snd;
using CH = game::Snd::CH;

namespace {

using snd_test::SndTest;

// A clip that is not built in comes from its "sound/" bundle (the shipped
// clip's own file as its entry); while it loads, a second play is dropped.
TEST_F(SndTest, PlayOfAnIdStillLoadingIsDroppedAndTheFirstPlaysOnArrival) {
  bundle_test::WorldBundles bundles(*world);
  bundles.AddContent("sound/", "bgm_05_meadow", "Sounds/bgm_05_meadow.json");
  bundles.server.Hold();
  // The frames run on while the answer is held back.
  engine::HttpClient::Of(*world).SetFrameWait(false);
  Snd::Play(*world, 1050, CH::EXP);
  EXPECT_TRUE(snd->IsLoading(1050));
  world->RunFrames(1);
  Snd::Play(*world, 1050, CH::JEWEL);
  ASSERT_TRUE(net_test::RunUntilNet(*world, [&] { return bundles.server.Total() == 1; }));
  world->RunFrames(3);
  EXPECT_FALSE(Source(CH::EXP)->IsPlaying()) << "waits for its bundle";
  EXPECT_EQ(bundles.server.Total(), 1) << "the second play starts no load";

  bundles.server.Release();
  ASSERT_TRUE(net_test::RunUntilNet(*world, [&] { return Source(CH::EXP)->IsPlaying(); }));
  EXPECT_EQ(Source(CH::EXP)->Clip()->name, "bgm_05_meadow.unity3d:bgm_05_meadow.json");
  EXPECT_DOUBLE_EQ(Source(CH::EXP)->Clip()->length,
                   nlohmann::json::parse(bundle_test::ContentText("Sounds/bgm_05_meadow.json"))["length"]);
  EXPECT_FALSE(Source(CH::JEWEL)->IsPlaying()) << "the dropped play stays dropped";
  EXPECT_FALSE(snd->IsLoading(1050));

  Snd::Play(*world, 1050, CH::JEWEL);
  world->RunFrames(1);
  EXPECT_TRUE(Source(CH::JEWEL)->IsPlaying()) << "cached now: plays on the next frame";
  EXPECT_EQ(bundles.server.Total(), 1);
  EXPECT_EQ(world.log.Errors(), 0);
}

}  // namespace
