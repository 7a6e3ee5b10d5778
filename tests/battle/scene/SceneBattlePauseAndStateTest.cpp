#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Selectable.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/PauseDialog.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/BattleState.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/Dialog_YesNo.h"
#include "game/frame/sound/ActiveSoundGame.h"
#include "game/frame/sound/Snd.h"
#include "tests/battle/scene/SceneBattleTestSupport.h"

namespace {

using namespace scene_battle_test;

// The pause panel as the player reaches it: the pause button, back, and the
// retire confirmation, whose no keeps the battle paused and whose yes leaves.
TEST_F(SceneBattleTest, PausePanelButtonsReachTheBattle) {
  StartBattle(1001);
  auto click = [&](const char* path) {
    engine::SceneObject* o = world->Find(path);
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<engine::Button>()->Click();
  };
  engine::SceneObject* panel = &scene()->pause->object();
  click("Battle/UI/Controls/PauseButton");
  EXPECT_EQ(scene()->State(), State::PAUSE);
  EXPECT_TRUE(panel->activeSelf());
  click("Battle/UI/PauseDialog/Board/ButtonBack");
  EXPECT_EQ(scene()->State(), State::CONTROLABLE);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(world->time().time_scale, 1.0f);

  // Answers the open confirmation once it takes answers (time stands still).
  auto answer = [&](bool yes) {
    game::DialogRoot* host = game::DialogRoot::Instance(*world);
    game::Dialog_YesNo* dialog = host->object().GetComponentInChildren<game::Dialog_YesNo>();
    ASSERT_NE(dialog, nullptr);
    engine::Ref<game::Dialog_YesNo> ref(dialog);
    ASSERT_TRUE(world->RunUntil(
        [&] {
          if (ref) ref->OnButtonResult(yes);
          return host->OpenCount() == 0;
        },
        300));
  };
  click("Battle/UI/Controls/PauseButton");
  click("Battle/UI/PauseDialog/Board/ButtonRetire");
  answer(false);
  EXPECT_EQ(scene()->State(), State::PAUSE);
  click("Battle/UI/PauseDialog/Board/ButtonRetire");
  answer(true);
  EXPECT_EQ(scene()->State(), State::TOEND);
  EXPECT_EQ(world->time().time_scale, 1.0f);
  RunToEnd();
  EXPECT_EQ(scene()->ResultMode(), Mode::None);
  EXPECT_EQ(game::SceneControl::nowScene(*world), Scene::SELECTAREA);
  EXPECT_EQ(world.log.Errors(), 0);
}

// ---- The battle state every actor reads ----------------------------------------

// A battle-only effect sound (the enemy-appear sound on the environmental
// channel, at once), disabled until a test enables it.
game::ActiveSoundGame* AddBattleSound(engine::World& world) {
  engine::SceneObject* o = world.CreateObject("EffectSound");
  o->SetActive(false);
  auto* sound = o->AddComponent<game::ActiveSoundGame>();
  sound->sound_id = 1007;
  sound->channel = game::Snd::CH::ENVIRONMENTAL;
  return sound;
}

int EnvironmentalPlays(engine::World& world) {
  return game::Snd::Instance(world)->Player(game::Snd::CH::ENVIRONMENTAL).source()->PlayCount();
}

TEST_F(SceneBattleTest, BattleStateFollowsThePauseAndEndsWithTheScene) {
  const game::BattleState& published = world->State<game::BattleState>();
  StartBattle(1001);
  EXPECT_TRUE(published.IsControlable());
  scene()->OnButtonPause();
  EXPECT_EQ(published.state, State::PAUSE);
  EXPECT_EQ(published.time_scale, 0.0f);
  scene()->OnRetire();
  EXPECT_EQ(published.state, State::TOEND);
  EXPECT_EQ(published.time_scale, 1.0f);
  RunToEnd();
  ASSERT_TRUE(world->RunUntil([&] { return scene() == nullptr; }, 300));
  EXPECT_EQ(published.state, State::INIT);
  EXPECT_FALSE(published.IsControlable());
}

TEST_F(SceneBattleTest, DefeatPublishesItsSlowMotion) {
  const game::BattleState& published = world->State<game::BattleState>();
  StartBattle(1001);
  familiar()->Dead();
  EXPECT_EQ(published.state, State::GAMEOVER);
  world->RunFrames(2);
  EXPECT_EQ(published.time_scale, 0.25f);
  ASSERT_TRUE(world->RunUntil([&] { return published.state == State::RESULT; }, 600));
  EXPECT_EQ(published.time_scale, 1.0f);
}

TEST_F(SceneBattleTest, BattleOnlySoundPlaysOnceWhenEnabledInTheControlableBattle) {
  StartBattle(1001);
  game::ActiveSoundGame* sound = AddBattleSound(*world);
  const int before = EnvironmentalPlays(*world);
  sound->object().SetActive(true);
  world->RunFrames(30);
  EXPECT_EQ(EnvironmentalPlays(*world), before + 1);
}

// Enabled while the start banner shows, and again in the area map after the
// battle: silent both times.
TEST_F(SceneBattleTest, BattleOnlySoundStaysSilentBeforeTheBattleIsControlableAndAfterIt) {
  ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*world, 1001));
  ASSERT_TRUE(world->RunUntil([&] { return scene() && scene()->State() == State::GAMESTART; }, 600));
  const int before = EnvironmentalPlays(*world);
  AddBattleSound(*world)->object().SetActive(true);
  world->RunFrames(30);
  EXPECT_EQ(EnvironmentalPlays(*world), before) << "start banner";

  ASSERT_TRUE(world->RunUntil([&] { return scene()->State() == State::CONTROLABLE; }, 600));
  scene()->OnButtonPause();
  scene()->OnRetire();
  RunToEnd();
  ASSERT_TRUE(world->RunUntil([&] { return world->CurrentSceneName() == "Scene_SelectArea"; }, 300));
  AddBattleSound(*world)->object().SetActive(true);
  world->RunFrames(30);
  EXPECT_EQ(EnvironmentalPlays(*world), before) << "area map";
}

}  // namespace
