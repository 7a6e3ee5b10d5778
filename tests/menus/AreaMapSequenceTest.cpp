#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/dialogs/WantedDialog.h"
#include "game/frame/icons/AreaIcon.h"
#include "game/frame/icons/MonsterIcon.h"
#include "game/frame/icons/WorldBGIcon.h"
#include "game/frame/sound/Snd.h"
#include "game/menus/areamap/MissionClearEffect.h"
#include "game/menus/areamap/WorldClearEffect.h"
#include "tests/menus/AreaMapTestWorld.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/game/SoundShots.h"

namespace menus_test {
namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kLocked{0.2f, 0.2f, 0.2f, 1};
constexpr int kSecond = 60;  // frames

engine::Color Picture(game::AreaSelectIcon* icon) {
  engine::SpriteRenderer* p = icon->icon.Get()->AreaImage();
  return p ? p->color : engine::Color{};
}

using testing_support::ShotsThisFrame;

using SceneId = game::SceneControl::SCENE;

class AreaMapSequenceTest : public AreaMapTest {
 protected:
  // Runs frames until the named banner has been created; false after max.
  bool RunToBanner(const char* name, int max_frames) {
    return world->RunUntil([&] { return world->Find(name) != nullptr; }, max_frames);
  }
  SceneId Requested() { return game::SceneControl::nowScene(*world); }
  // The step of the music channel's running or last fade, a frame.
  float MusicFadeStep() { return game::Snd::Instance(*world)->Player(game::Snd::CH::BGM).fade_add(); }
};

TEST_F(AreaMapSequenceTest, FirstWinUnlocksTheNextAreaAfterTheClearBanner) {
  Result(10101, 2);
  CameFrom(10100, 10000, 10101, 0);
  OpenMap();
  ASSERT_TRUE(Blocked());
  game::AreaSelectIcon* next = Icon(1);
  game::AreaSelectRoad* road = Road(0);
  EXPECT_EQ(Picture(next), kLocked);
  EXPECT_FALSE(next->button.Get()->IsInteractable());
  EXPECT_EQ(road->road_image.Get()->color, kLocked);

  // The shutter opens (15 steps); 0.5 s later the 5-second banner.
  const std::int64_t opened = world->time().frame_count;
  ASSERT_TRUE(world->RunUntil([&] { return game::Fader::isEnd(*world); }, 30));
  const std::int64_t shutter_done = world->time().frame_count;
  EXPECT_NEAR(static_cast<double>(shutter_done - opened), game::Fader::FADECOMP_FRAME, 1);
  ASSERT_TRUE(RunToBanner("AreaClearEffect", kSecond));
  const std::int64_t banner = world->time().frame_count;
  EXPECT_NEAR(static_cast<double>(banner - shutter_done), 0.5 * kSecond, 3);

  // The map opens on the next area; taps on the area just won and on
  // Battle start do nothing while the sequence plays.
  EXPECT_EQ(menu().SelectedAreaID, 10102);
  TapArea(0);
  TapButton("BattleStartButton");
  EXPECT_EQ(menu().SelectedAreaID, 10102);
  EXPECT_FALSE(Icon(0)->selected.Get()->activeSelf());
  EXPECT_EQ(Map()->State(), MapState::CONTROLABLE);
  EXPECT_EQ(Requested(), SceneId::SELECTAREA);

  world->RunFrames(static_cast<int>(banner + 5 * kSecond + kSecond / 2 - 3 - world->time().frame_count));
  EXPECT_EQ(Picture(next), kLocked) << "still locked just before the unlock";
  EXPECT_EQ(road->road_image.Get()->color, kLocked);
  bool sound = false;
  ASSERT_TRUE(world->RunUntil(
      [&] {
        sound = sound || ShotsThisFrame(*world, "se_1110_area_open") > 0;
        return Picture(next) == kWhite;
      },
      8));
  for (int i = 0; i < 10 && !sound; ++i) {
    world->RunFrames(1);
    sound = ShotsThisFrame(*world, "se_1110_area_open") > 0;
  }
  EXPECT_TRUE(sound) << "sound 1110 with the unlock";
  EXPECT_EQ(road->road_image.Get()->color, kWhite);
  EXPECT_TRUE(next->button.Get()->IsInteractable());
  EXPECT_EQ(menu().SelectedAreaID, 10102);
  EXPECT_TRUE(next->selected.Get()->activeSelf());

  // The particles: both on for 0.7 s, the first 1.3 s more.
  ASSERT_TRUE(next->unlock_particle.Get()->object().activeSelf());
  EXPECT_TRUE(next->unlock_particle2.Get()->emission);
  world->RunFrames(static_cast<int>(0.7 * kSecond) + 2);
  EXPECT_FALSE(next->unlock_particle2.Get()->emission);
  EXPECT_TRUE(next->unlock_particle.Get()->object().activeSelf());
  world->RunFrames(static_cast<int>(1.3 * kSecond) + 2);
  EXPECT_FALSE(next->unlock_particle.Get()->object().activeSelf());

  ASSERT_TRUE(world->RunUntil([&] { return !Blocked(); }, 10));
  EXPECT_EQ(world.log.Errors(), 0);
}

struct WorldClearCase {
  bool other_world_cleared;  // world 10500 of the same quest
  bool quest_clear;
};

class AreaMapWorldClearTest : public AreaMapSequenceTest,
                              public ::testing::WithParamInterface<WorldClearCase> {};

TEST_P(AreaMapWorldClearTest, LastAreaPlaysBothBannersAndGoesHome) {
  for (int i = 0; i < 5; ++i) Result(10101 + i, 2);
  if (GetParam().other_world_cleared)
    for (int area : {10501, 10502, 10510}) Result(area, 2);
  CameFrom(10100, 10000, 10105, 0);
  OpenMap();
  EXPECT_EQ(menu().SelectedAreaID, 10105) << "the map opens on the last area";
  ASSERT_TRUE(RunToBanner("AreaClearEffect", 2 * kSecond));
  const std::int64_t area_banner = world->time().frame_count;
  ASSERT_TRUE(RunToBanner("WorldClearEffect", 6 * kSecond));
  EXPECT_NEAR(static_cast<double>(world->time().frame_count - area_banner), 5 * kSecond, 3);
  engine::SceneObject* banner = world->Find("WorldClearEffect");
  world->RunFrames(2);
  EXPECT_EQ(banner->GetComponent<game::WorldClearEffect>()->world_name.Get()->text, "Greenleaf Meadow");
  EXPECT_EQ(Map()->State(), MapState::CONTROLABLE);
  world->RunFrames(5 * kSecond + 2);
  EXPECT_EQ(Map()->State(), MapState::END);
  EXPECT_EQ(game::Fader::Mode(*world), game::Fader::MODE::FADEOUT);
  EXPECT_FLOAT_EQ(MusicFadeStep(), -0.05f);
  EXPECT_EQ(menu().IsPlayQuestClear, GetParam().quest_clear);
  EXPECT_EQ(Requested(), SceneId::SELECTAREA) << "home only once the shutter has closed";
  ASSERT_TRUE(world->RunUntil([&] { return Requested() == SceneId::HOMEMENU; }, 30));
  EXPECT_TRUE(game::Fader::isFadeOutEnd(*world));
}

INSTANTIATE_TEST_SUITE_P(Quests, AreaMapWorldClearTest,
                         ::testing::Values(WorldClearCase{false, false}, WorldClearCase{true, true}));

TEST_F(AreaMapSequenceTest, SpecialEnemyBannerThenTheWantedOfferGoesToItsWorld) {
  Result(10101, 3);
  Result(10102, 2);
  Result(20101, 4);
  save().spEnemyLotData = game::SpEnemyLotData{true, 1120, 20101, 0};
  global().ClearSpEnemyData = game::SpEnemyLotData{true, 1110, 10102, 0};
  CameFrom(10100, 10000, 10102, 2);  // a second win: no clear effect
  OpenMap();
  ASSERT_TRUE(world->RunUntil([&] { return game::Fader::isEnd(*world); }, 30));
  const std::int64_t shutter_done = world->time().frame_count;
  ASSERT_TRUE(RunToBanner("MissionClearEffect", kSecond));
  EXPECT_NEAR(static_cast<double>(world->time().frame_count - shutter_done), 0.5 * kSecond, 3);
  world->RunFrames(2);
  const auto* mission = world->Find("MissionClearEffect")->GetComponent<game::MissionClearEffect>();
  EXPECT_EQ(mission->message.Get()->text, "Golden Goblin has been defeated! The wanted poster comes down.");
  EXPECT_EQ(mission->enemy_icon.Get()->MstId(), 1110);
  EXPECT_TRUE(global().ClearSpEnemyData.has_value());
  EXPECT_TRUE(Blocked());

  game::WantedDialog* dialog = nullptr;
  ASSERT_TRUE(world->RunUntil(
      [&] {
        engine::SceneObject* o = FindNamed("WantedDialog");
        dialog = o ? o->GetComponent<game::WantedDialog>() : nullptr;
        return dialog != nullptr;
      },
      6 * kSecond));
  EXPECT_FALSE(global().ClearSpEnemyData.has_value()) << "cleared after its 5 seconds";
  EXPECT_EQ(dialog->text_enemy.Get()->text, "Silver Slime");
  world->RunFrames(kSecond);
  engine::SceneObject* go = dialog->object().Find("Panel/ButtonGo");
  ASSERT_NE(go, nullptr);
  Tap(*go);
  ASSERT_TRUE(world->RunUntil([&] { return Requested() == SceneId::TOSPENEMY; }, 2 * kSecond));
  EXPECT_EQ(menu().SelectedAreaID, 20101);
  EXPECT_EQ(menu().SelectedWorldID, 20100);
  EXPECT_EQ(menu().SelectedQuestID, 20000);
  EXPECT_EQ(menu().SelectedAreaClearState, 4);
  EXPECT_TRUE(Blocked()) << "input stays blocked until the scene is left";
  EXPECT_FLOAT_EQ(MusicFadeStep(), -0.1f);
  EXPECT_TRUE(global().IsInfoSpEnemy);

  // The relay brings the map of that world back, with the offer not shown again.
  ASSERT_TRUE(
      world->RunUntil([&] { return Map() != nullptr && Map()->IconList().size() == 2; }, 5 * kSecond));
  ASSERT_TRUE(
      world->RunUntil([&] { return Map()->State() == MapState::CONTROLABLE && !Blocked(); }, 5 * kSecond));
  EXPECT_EQ(FindNamed("WantedDialog"), nullptr);
  EXPECT_EQ(world->Find("AreaClearEffect"), nullptr) << "the area is cleared already";
  EXPECT_EQ(world.log.Errors(), 0);
}

// The world's last area won while the offer is due: the opening goes on
// while the shutter closes, and the offer it opens does not outlive the map.
TEST_F(AreaMapSequenceTest, OfferOpenedWhileLeavingForHomeGoesWithTheMap) {
  for (int i = 0; i < 5; ++i) Result(10101 + i, 2);
  save().spEnemyLotData = game::SpEnemyLotData{true, 1120, 10101, 0};
  CameFrom(10100, 10000, 10105, 0);
  OpenMap();
  ASSERT_TRUE(world->RunUntil([&] { return world->CurrentSceneName() == "Scene_HomeMenu"; }, 20 * kSecond));
  world->RunFrames(2);
  EXPECT_EQ(FindNamed("WantedDialog"), nullptr);
}

TEST_F(AreaMapSequenceTest, BattleStartTakesTheSavedSummonerToTheBattle) {
  testing_support::AnalyticsEvents events;
  engine::Analytics::Replace(*world, std::make_unique<testing_support::RecordingAnalytics>(events));
  Result(10101, 2);
  CameFrom(10100, 10000, 10101, 2);
  save().summonerData.levelTsukaimaLvCap = 3;
  menu().summonerDatas.reset();
  OpenMapAndSettle();
  TapButton("BattleStartButton");
  EXPECT_EQ(Map()->State(), MapState::END);
  EXPECT_FLOAT_EQ(MusicFadeStep(), -0.05f);
  ASSERT_TRUE(menu().summonerDatas.has_value());
  ASSERT_EQ(menu().summonerDatas->size(), 1u);
  EXPECT_EQ((*menu().summonerDatas)[0].levelTsukaimaLvCap, 3);
  EXPECT_EQ(Requested(), SceneId::SELECTAREA);
  ASSERT_TRUE(world->RunUntil([&] { return Requested() == SceneId::BATTLE; }, 30));
  EXPECT_TRUE(game::Fader::isFadeOutEnd(*world)) << "once the shutter has closed";
  bool sent = false;
  for (const auto& e : events)
    if (e.first == "play_area" && e.second == engine::EventPairs{{"area_10101", "1"}}) sent = true;
  EXPECT_TRUE(sent);
}

TEST_F(AreaMapSequenceTest, BackGoesHomeAndHandlersOutsideTheirStateDoNothing) {
  CameFrom(10100, 10000, 10101, 0);
  OpenMapAndSettle();
  game::AreaSelectController* map = Map();
  map->OnFinishTsukaimaFormation();  // only in OTHERMENU
  EXPECT_EQ(map->State(), MapState::CONTROLABLE);
  TapButton("TsukaimaButton");
  // The equipment dialog holds the map until it closes.
  EXPECT_EQ(map->State(), MapState::OTHERMENU);
  engine::SceneObject* dialog = nullptr;
  ASSERT_TRUE(world->RunUntil([&] { return (dialog = FindNamed("Equipment")) != nullptr; }, 30));
  engine::SceneObject* close = dialog->Find("Window/PageBar/CloseButton");
  ASSERT_NE(close, nullptr);
  world->RunFrames(20);
  Tap(*close);
  ASSERT_TRUE(world->RunUntil([&] { return map->State() == MapState::CONTROLABLE; }, 60));
  TapButton("BackButton");
  EXPECT_EQ(map->State(), MapState::END);
  TapButton("BattleStartButton");  // outside CONTROLABLE
  map->OnClickArea(*Icon(0));
  ASSERT_TRUE(world->RunUntil([&] { return Requested() == SceneId::HOMEMENU; }, 30));
  world->RunFrames(5);
  EXPECT_NE(game::SceneControl::nowScene(*world), SceneId::BATTLE);
}

TEST_F(AreaMapSequenceTest, BundleOnlyWorldOpensOfflineWithoutItsBackground) {
  Result(10501, 2);
  CameFrom(10500, 10000, 10501, 2);
  OpenMapAndSettle();
  EXPECT_FALSE(Map()->bg.Get()->IsLoaded());
  EXPECT_TRUE(Map()->bg.Get()->IsDone());
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning, "WorldBG010500"));
  EXPECT_EQ(world.log.Errors(), 0);
  TapArea(1);
  EXPECT_EQ(menu().SelectedAreaID, 10502) << "the map takes taps";
}

TEST_F(AreaMapSequenceTest, WorldWithoutAreasTakesOnlyBack) {
  CameFrom(99999, 10000, 0, 0);
  OpenMapAndSettle();
  EXPECT_TRUE(Map()->IconList().empty());
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning, "world 99999 has no areas"));
  EXPECT_EQ(world.log.Errors(), 0);
  TapButton("BattleStartButton");
  TapButton("TsukaimaButton");
  EXPECT_EQ(Map()->State(), MapState::CONTROLABLE);
  TapButton("BackButton");
  ASSERT_TRUE(world->RunUntil([&] { return Requested() == SceneId::HOMEMENU; }, 30));
}

TEST_F(AreaMapSequenceTest, AreaPictureFoundNowhereLeavesItsButtonEmptyAndTheMapOpens) {
  PatchRow("MstArea", 10102, {{"areaIcon", 999}});
  Result(10101, 2);
  CameFrom(10100, 10000, 10101, 2);
  OpenMapAndSettle();
  EXPECT_FALSE(Icon(1)->IsOK());
  EXPECT_TRUE(Icon(1)->IsLoadDone());
  EXPECT_TRUE(Icon(2)->IsOK());
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning, "AreaIcon000999"));
  TapArea(1);
  EXPECT_EQ(menu().SelectedAreaID, 10102) << "unlocked, it still takes taps";
}

TEST_F(AreaMapSequenceTest, BannersWithoutTheirRowsKeepTheirTexts) {
  menu().SelectedWorldID = 99999;
  global().ClearSpEnemyData = game::SpEnemyLotData{true, 999999, 10101, 0};
  engine::SceneObject* world_banner = nullptr;
  engine::SceneObject* mission_banner = nullptr;
  game::PrefabFactory::CreateFromResource(*world, "WorldClearEffect",
                                          game::PrefabFactory::PrefabType::QuestSelect,
                                          [&](engine::SceneObject* o) { world_banner = o; });
  game::PrefabFactory::CreateFromResource(*world, "MissionClearEffect",
                                          game::PrefabFactory::PrefabType::QuestSelect,
                                          [&](engine::SceneObject* o) { mission_banner = o; });
  ASSERT_TRUE(world->RunUntil([&] { return world_banner && mission_banner; }, 30));
  world->RunFrames(2);
  EXPECT_EQ(world_banner->GetComponent<game::WorldClearEffect>()->world_name.Get()->text, "");
  EXPECT_EQ(mission_banner->GetComponent<game::MissionClearEffect>()->message.Get()->text, "");
  EXPECT_EQ(world.log.Errors(), 0);
}

}  // namespace
}  // namespace menus_test
