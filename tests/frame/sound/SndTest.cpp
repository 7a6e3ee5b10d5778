#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/Resources.h"
#include "game/GameSetup.h"
#include "game/battle/scene/BattleState.h"
#include "game/data/MasterTables.h"
#include "game/frame/ParamCurve.h"
#include "game/frame/sound/ActiveSound.h"
#include "game/frame/sound/ActiveSoundGame.h"
#include "game/frame/sound/BGMFader.h"
#include "game/frame/sound/MainGameSE.h"
#include "game/frame/sound/SEPlayer.h"
#include "game/frame/sound/Snd.h"
#include "game/frame/sound/StaticBGM.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/TestWorld.h"

using engine::AudioSource;
using game::Snd;
using CH = game::Snd::CH;
using testing_support::TestWorld;

namespace {

std::string ReadContent(const std::string& rel) {
  std::ifstream in(std::filesystem::path(TEST_CONTENT_DIR) / rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The sound object of the initial scene under "AppBase", a sound table, a few
// clip descriptions and the designer's volume curve.
struct SoundRig {
  SoundRig() {
    game::RegisterGameTypes(world->types());
    Write("Sounds/bgm_test.json", R"({"length": 60})");
    Write("Sounds/se_a.json", R"({"length": 0.5})");
    Write("Sounds/se_b.json", R"({"length": 2})");
    world->State<game::MasterTables>().SetMaster("MstSound", R"([
      {"id": 1, "mst_id": 1, "filename": "bgm_test"},
      {"id": 2, "mst_id": 1006, "filename": "se_a"},
      {"id": 3, "mst_id": 1007, "filename": "se_b"},
      {"id": 4, "mst_id": 1050, "filename": "bgm_05_meadow"},
      {"id": 5, "mst_id": 1099, "filename": "nowhere"}])");
    auto* curves = world->CreateObject("ParamCurve")->AddComponent<game::ParamCurve>();
    curves->curve_sound_volume = engine::Curve({{0, 0, 0.5f, 0.5f}, {1, 1, 1.5f, 1.5f}});
    engine::SceneObject* app = world->CreateObject("AppBase");
    world->Instantiate(nlohmann::json::parse(ReadContent("System/Sound.json")), "System/Sound", app);
    snd = Snd::Instance(*world);
    EXPECT_NE(snd, nullptr);
  }
  void Write(const std::string& rel, const std::string& text) {
    auto p = world->resources().Root() / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  AudioSource* Source(CH ch) { return snd->Player(ch).source(); }

  TestWorld world;
  Snd* snd = nullptr;
};

class SndTest : public ::testing::Test, protected SoundRig {};

// The curve above at 0.5: a Hermite segment from (0, 0) to (1, 1) with slopes 0.5 and 1.5.
constexpr float kCurvedHalf = 0.375f;

TEST_F(SndTest, EveryChannelIsBoundToItsObjectsSource) {
  for (int i = 0; i < Snd::kChannelCount; ++i) {
    EXPECT_EQ(Source(static_cast<CH>(i)),
              world->Find("AppBase/sound/ch" + std::to_string(i))->GetComponent<AudioSource>());
    EXPECT_FLOAT_EQ(snd->Player(static_cast<CH>(i)).volume(), 1.0f);
  }
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(SndTest, PlayByIdLandsOnItsChannelOnTheNextFrameWithTheCurvedMaster) {
  Snd::SetMasterVolumeBGM(*world, 0.5f);
  EXPECT_FLOAT_EQ(snd->MasterVolumeBGM(), kCurvedHalf);
  EXPECT_FLOAT_EQ(snd->MasterVolumeSE(), 1.0f);
  Snd::Play(*world, 1, CH::BGM, true, 0.8f);
  AudioSource* src = Source(CH::BGM);
  EXPECT_FALSE(src->IsPlaying()) << "queued, not played inside the call";
  world->RunFrames(1);
  ASSERT_TRUE(src->IsPlaying());
  EXPECT_EQ(src->Clip()->name, "Sounds/bgm_test");
  EXPECT_TRUE(src->loop);
  EXPECT_FLOAT_EQ(snd->Player(CH::BGM).volume(), 0.8f);
  EXPECT_FLOAT_EQ(snd->Player(CH::BGM).mst_vol(), kCurvedHalf);
  EXPECT_FLOAT_EQ(src->Volume(), 0.8f * kCurvedHalf);
  EXPECT_TRUE(snd->Queue().empty());
}

TEST_F(SndTest, EffectChannelsTakeTheEffectsMasterAndOneShotsOverlap) {
  Snd::SetMasterVolumeSE(*world, 0.5f);
  Snd::Play(*world, 1006, CH::SE_ONESHOT, false, 0.5f);
  Snd::Play(*world, 1007, CH::SE_ONESHOT);
  Snd::Play(*world, 1, CH::SERIF);
  world->RunFrames(1);
  const auto& shots = Source(CH::SE_ONESHOT)->OneShots();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_FLOAT_EQ(shots[0].volume_scale, 0.5f * kCurvedHalf);
  EXPECT_FLOAT_EQ(shots[1].volume_scale, kCurvedHalf);
  EXPECT_FLOAT_EQ(Source(CH::SERIF)->Volume(), kCurvedHalf);
  EXPECT_FALSE(Source(CH::SERIF)->loop);
}

TEST_F(SndTest, SecondPlayOfAnIdInOneFrameIsDroppedOnAnyChannel) {
  for (CH second : {CH::SE_ONESHOT, CH::ENVIRONMENTAL}) {
    Snd::Play(*world, 1006, CH::SE_ONESHOT);
    Snd::Play(*world, 1006, second);
    EXPECT_EQ(snd->Queue().size(), 1u);
    world->RunFrames(1);
    EXPECT_FALSE(Source(CH::ENVIRONMENTAL)->IsPlaying());
  }
  EXPECT_EQ(Source(CH::SE_ONESHOT)->PlayCount(), 2) << "one play in each of the two frames";
}

// A clip that is not built in comes from its "sound/" bundle (the shipped
// clip's own file as its entry); while it loads, a second play is dropped.
TEST_F(SndTest, PlayOfAnIdStillLoadingIsDroppedAndTheFirstPlaysOnArrival) {
  bundle_test::WorldBundles bundles(*world);
  bundles.AddContent("sound/", "bgm_05_meadow", "Sounds/bgm_05_meadow.json");
  bundles.server.Hold();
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

TEST_F(SndTest, ChannelTenNegativeChannelsAndIdsWithoutARowAreIgnored) {
  Snd::Play(*world, 1, CH::MAX);
  Snd::Play(*world, 1, static_cast<CH>(-1));
  Snd::Play(*world, 424242, CH::BGM);
  Snd::Stop(*world, CH::MAX);
  Snd::Pause(*world, static_cast<CH>(-3));
  Snd::SetVolume(*world, static_cast<CH>(11), 0.5f);
  Snd::Fade(*world, CH::MAX, -0.1f, true);
  EXPECT_TRUE(snd->Queue().empty());
  EXPECT_FALSE(snd->IsLoading(1));
  EXPECT_FALSE(snd->HasClip(1)) << "a refused play loads nothing";
  world->RunFrames(1);
  for (int i = 0; i < Snd::kChannelCount; ++i) EXPECT_FALSE(Source(static_cast<CH>(i))->IsPlaying());
  EXPECT_EQ(world.log.Errors() + world.log.Warnings(), 0) << "dropped silently";
}

TEST_F(SndTest, ClipFoundNowhereIsLoggedOnceAndItsPlaysDroppedForTheRun) {
  for (int i = 0; i < 3; ++i) {
    Snd::Play(*world, 1099, CH::SE_ONESHOT);
    world->RunFrames(1);
  }
  int lines = 0;
  for (const auto& e : world.log.Entries()) lines += e.line.find("'nowhere'") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning, "sound 1099"));
  EXPECT_TRUE(snd->IsLoading(1099));
  EXPECT_EQ(Source(CH::SE_ONESHOT)->PlayCount(), 0);
}

TEST_F(SndTest, FallingFadeReachesZeroOverItsFramesAndStopsWhenAsked) {
  for (bool is_stop : {true, false}) {
    Snd::Play(*world, 1, CH::BGM, true);
    world->RunFrames(1);
    Snd::Fade(*world, CH::BGM, -0.02f, is_stop);
    world->RunFrames(45);
    EXPECT_NEAR(snd->Player(CH::BGM).volume(), 0.1f, 1e-4);
    EXPECT_EQ(snd->Player(CH::BGM).state(), game::SoundPlayer::STATE::FADE);
    world->RunFrames(6);  // about 50 steps of 0.02
    EXPECT_FLOAT_EQ(snd->Player(CH::BGM).volume(), 0.0f);
    EXPECT_FLOAT_EQ(Source(CH::BGM)->Volume(), 0.0f);
    EXPECT_EQ(snd->Player(CH::BGM).state(), game::SoundPlayer::STATE::NORMAL);
    EXPECT_EQ(Source(CH::BGM)->IsPlaying(), !is_stop) << "is_stop " << is_stop;
  }
}

TEST_F(SndTest, RisingFadeStopsAtItsTarget) {
  Snd::Play(*world, 1, CH::BGM, true);
  Snd::SetVolume(*world, CH::BGM, 0);
  Snd::Fade(*world, CH::BGM, 0.25f, 0.6f, true);
  const float expected[] = {0.25f, 0.5f, 0.6f, 0.6f};
  for (float v : expected) {
    world->RunFrames(1);
    EXPECT_FLOAT_EQ(snd->Player(CH::BGM).volume(), v);
  }
  EXPECT_TRUE(Source(CH::BGM)->IsPlaying()) << "a rising fade never stops the channel";
}

TEST_F(SndTest, SetVolumeIsClampedAndScaledByTheMaster) {
  Snd::SetMasterVolumeBGM(*world, 0.5f);
  Snd::Play(*world, 1, CH::BGM, true);
  const struct { float asked, kept; } cases[] = {{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}};
  for (const auto& c : cases) {
    Snd::SetVolume(*world, CH::BGM, c.asked);
    world->RunFrames(1);
    EXPECT_FLOAT_EQ(snd->Player(CH::BGM).volume(), c.kept) << c.asked;
    EXPECT_FLOAT_EQ(Source(CH::BGM)->Volume(), c.kept * kCurvedHalf) << c.asked;
  }
}

TEST_F(SndTest, MasterVolumesApplyAtOnceToTheirChannelsOnly) {
  Snd::Play(*world, 1, CH::BGM, true);
  Snd::Play(*world, 1007, CH::ENVIRONMENTAL, true);
  world->RunFrames(1);
  Snd::SetMasterVolumeBGM(*world, 0.5f);
  EXPECT_FLOAT_EQ(Source(CH::BGM)->Volume(), kCurvedHalf) << "no frame needed";
  EXPECT_FLOAT_EQ(Source(CH::ENVIRONMENTAL)->Volume(), 1.0f);
  Snd::SetMasterVolumeSE(*world, 0.0f);
  EXPECT_FLOAT_EQ(Source(CH::ENVIRONMENTAL)->Volume(), 0.0f);
  EXPECT_FLOAT_EQ(Source(CH::BGM)->Volume(), kCurvedHalf);
  Snd::SetMasterVolume(*world, 2.0f);  // clamped to 1, the curve's end
  EXPECT_FLOAT_EQ(snd->MasterVolumeBGM(), 1.0f);
  EXPECT_FLOAT_EQ(Source(CH::BGM)->Volume(), 1.0f);
  EXPECT_FLOAT_EQ(Source(CH::ENVIRONMENTAL)->Volume(), 1.0f);
}

TEST_F(SndTest, PauseThenPlayStartsTheNewClipAndNothingResumes) {
  Snd::Play(*world, 1, CH::BGM, true);
  world->RunFrames(10);
  Snd::Pause(*world, CH::BGM);
  world->RunFrames(1);
  EXPECT_TRUE(Source(CH::BGM)->IsPaused());
  Snd::Play(*world, 1007, CH::BGM);
  world->RunFrames(1);
  EXPECT_TRUE(Source(CH::BGM)->IsPlaying());
  EXPECT_FALSE(Source(CH::BGM)->IsPaused());
  EXPECT_EQ(Source(CH::BGM)->Clip()->name, "Sounds/se_b");
  EXPECT_EQ(Source(CH::BGM)->Time(), 0.0) << "started from its beginning";
}

TEST_F(SndTest, StopAllStopsEveryChannel) {
  Snd::Play(*world, 1, CH::BGM, true);
  Snd::Play(*world, 1007, CH::CURSORHOLD_SWORD, true);
  world->RunFrames(1);
  Snd::Stop(*world);
  EXPECT_EQ(snd->Queue().size(), 10u);
  world->RunFrames(1);
  EXPECT_FALSE(Source(CH::BGM)->IsPlaying());
  EXPECT_FALSE(Source(CH::CURSORHOLD_SWORD)->IsPlaying());
}

// Asks for music from its Update, which runs after the manager's.
class LateRequester : public engine::Component {
 public:
  bool armed = false;
  void Update() override {
    if (!armed) return;
    armed = false;
    Snd::Play(world(), 1, CH::BGM);
  }
};

TEST_F(SndTest, PlayAskedAfterTheManagersUpdateTakesEffectOnTheNextFrame) {
  auto* late = world->CreateObject("Late")->AddComponent<LateRequester>();
  world->RunFrames(1);
  late->armed = true;
  world->RunFrames(1);
  EXPECT_FALSE(Source(CH::BGM)->IsPlaying());
  EXPECT_EQ(snd->Queue().size(), 1u);
  world->RunFrames(1);
  EXPECT_TRUE(Source(CH::BGM)->IsPlaying());
}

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

// ---- Music fades and ambient sound ---------------------------------------------

TEST_F(SndTest, BGMFaderFollowsItsCurveOverGameTimeAndHoldsWhilePaused) {
  Snd::Play(*world, 1, CH::BGM, true);
  world->RunFrames(1);
  engine::SceneObject* o = world->CreateObject("Fader");
  auto* fader = o->AddComponent<game::BGMFader>();
  fader->bgm_fade_duration = 2;
  fader->fade_curve = engine::Curve::Linear(0, 0, 1, 1);
  world->RunFrames(1);
  EXPECT_FLOAT_EQ(snd->Player(CH::BGM).volume(), 0.0f) << "the curve's value at 0 from the first frame";
  world->RunFrames(60);
  const float halfway = snd->Player(CH::BGM).volume();
  EXPECT_NEAR(halfway, 0.5f, 0.02f);
  world->SetTimeScale(0);
  world->RunFrames(30);
  EXPECT_NEAR(snd->Player(CH::BGM).volume(), halfway, 0.01f) << "paused game time holds the fade";
  world->SetTimeScale(1);
  world->RunFrames(62);
  EXPECT_FLOAT_EQ(snd->Player(CH::BGM).volume(), 1.0f);
}

TEST_F(SndTest, StaticBGMLoopsOutsideTheChannelsAndFadesByWallClock) {
  engine::SceneObject* o = world->CreateObject("Title");
  o->SetActive(false);
  auto* music = o->AddComponent<game::StaticBGM>();
  music->sound = "Sounds/bgm_test";
  o->SetActive(true);
  EXPECT_EQ(game::StaticBGM::Instance(*world), music);
  world->RunFrames(1);
  AudioSource* src = music->Source();
  ASSERT_NE(src, nullptr);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_TRUE(src->loop);
  EXPECT_FLOAT_EQ(src->Volume(), 1.0f) << "the curve at the saved setting 1";
  Snd::SetMasterVolumeBGM(*world, 0.2f);
  EXPECT_FLOAT_EQ(src->Volume(), 1.0f) << "the master volumes do not reach it";

  music->SetSoundVolume(0.8f);
  music->FadeSound(12, 0);
  EXPECT_FLOAT_EQ(src->Volume(), 0.8f);
  world->manual_clock()->Advance(6000);
  world->RunFrames(1);
  EXPECT_FLOAT_EQ(src->Volume(), 0.4f);
  world->manual_clock()->Advance(6000);
  world->RunFrames(1);
  EXPECT_FLOAT_EQ(src->Volume(), 0.0f);

  world->Destroy(o);
  world->RunFrames(1);
  EXPECT_EQ(game::StaticBGM::Instance(*world), nullptr);
}

TEST_F(SndTest, BGMFaderOnStaticMusicDrivesItsLevel) {
  engine::SceneObject* o = world->CreateObject("Title");
  o->SetActive(false);
  o->AddComponent<game::StaticBGM>()->sound = "Sounds/bgm_test";
  auto* fader = o->AddComponent<game::BGMFader>();
  fader->is_static_bgm = true;
  fader->bgm_fade_duration = 0;
  fader->fade_curve = engine::Curve::Linear(0, 0.3f, 1, 0.6f);
  o->SetActive(true);
  world->RunFrames(1);
  EXPECT_FLOAT_EQ(o->GetComponent<game::StaticBGM>()->Source()->Volume(), 0.6f);
  EXPECT_FLOAT_EQ(snd->Player(CH::BGM).volume(), 1.0f) << "the channel is not touched";
}

class ActiveSoundGameTest : public SndTest {
 protected:
  game::ActiveSoundGame* Make(bool battle_only, float delay) {
    engine::SceneObject* o = world->CreateObject("Effect");
    o->SetActive(false);
    auto* c = o->AddComponent<game::ActiveSoundGame>();
    c->sound_id = 1007;
    c->channel = CH::ENVIRONMENTAL;
    c->delay = delay;
    c->is_battle_only = battle_only;
    return c;
  }
  // What a battle scene publishes as it changes state.
  void SetBattleState(game::BattleState::STATE s) { world->State<game::BattleState>().state = s; }
};

TEST_F(ActiveSoundGameTest, DelayedPlayDuringABattleHappensEvenAfterItLeftControlable) {
  SetBattleState(game::BattleState::STATE::CONTROLABLE);
  auto* c = Make(true, 0.5f);
  c->object().SetActive(true);
  SetBattleState(game::BattleState::STATE::TIMEUP);
  world->RunFrames(29);
  EXPECT_FALSE(Source(CH::ENVIRONMENTAL)->IsPlaying());
  world->RunFrames(3);
  EXPECT_TRUE(Source(CH::ENVIRONMENTAL)->IsPlaying());
}

TEST_F(ActiveSoundGameTest, BattleOnlySoundStaysSilentOutsideABattleOtherwisePlaysAnywhere) {
  Make(true, 0)->object().SetActive(true);
  world->RunFrames(2);
  EXPECT_FALSE(Source(CH::ENVIRONMENTAL)->IsPlaying()) << "no battle scene";
  auto* anywhere = Make(false, 0);
  anywhere->object().SetActive(true);
  world->RunFrames(1);
  EXPECT_TRUE(Source(CH::ENVIRONMENTAL)->IsPlaying());
}

TEST_F(SndTest, SEPlayerAndActiveSoundPlayTheirOwnClipOnEveryEnabling) {
  engine::SceneObject* o = world->CreateObject("Pooled");
  o->SetActive(false);
  auto* se = o->AddComponent<game::SEPlayer>();
  se->sound = "Sounds/se_a";
  se->delay = 0.25f;
  auto* ambient = o->AddComponent<game::ActiveSound>();
  ambient->sound = "Sounds/se_b";
  Snd::SetMasterVolume(*world, 0);
  for (int round = 1; round <= 2; ++round) {
    o->SetActive(true);
    EXPECT_EQ(ambient->Source()->PlayCount(), round) << "at once";
    world->RunFrames(14);
    EXPECT_EQ(se->Source()->PlayCount(), round - 1);
    world->RunFrames(2);
    EXPECT_EQ(se->Source()->PlayCount(), round) << "a quarter second of game time later";
    EXPECT_FLOAT_EQ(se->Source()->Volume(), 1.0f) << "no master volume";
    o->SetActive(false);
  }
}

// ---- The game's own content ------------------------------------------------------

TEST(SndGame, TitleMusicPlaysOnChannelZeroInAHeadlessRun) {
  testing_support::GameWorld w;
  w->LoadSceneAsync("Scene_Initialize");
  const bool playing = w->RunUntil(
      [&] {
        Snd* snd = Snd::Instance(*w);
        AudioSource* src = snd ? snd->Player(CH::BGM).source() : nullptr;
        return w->CurrentSceneName() == "Scene_Title" && src && src->IsPlaying();
      },
      600);
  ASSERT_TRUE(playing);
  EXPECT_EQ(Snd::Instance(*w)->Player(CH::BGM).source()->Clip()->name, "Sounds/bgm_01_title");
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Info, "Snd: music 1 (Sounds/bgm_01_title) on channel BGM"));
}

}  // namespace
