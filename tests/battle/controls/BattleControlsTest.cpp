#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/sound/Snd.h"
#include "tests/battle/controls/BattleControlsTestSupport.h"

namespace {

using namespace battle_controls_test;

// ---- Touch input -------------------------------------------------------------

TEST_F(BattleControlsTest, InputMapsPixelsToBattleUnitsByTheWidthRatio) {
  StartBattle(1080, 1920);
  EXPECT_EQ(battle_input()->ReferenceResolution().x, 720.0f);
  input().Press(0, {1080, 1920});
  world->RunFrames(1);
  EXPECT_TRUE(battle_input()->isPush());
  EXPECT_FLOAT_EQ(battle_input()->getX(0), 360.0f);
  EXPECT_FLOAT_EQ(battle_input()->getY(0), 640.0f);
  EXPECT_EQ(battle_input()->getVec(0), (engine::Vec3{360, 640, 0}));
}

TEST_F(BattleControlsTest, InputRefusesTouchesThatStartInTheBottomBand) {
  StartBattle(1080, 1920);
  struct Case {
    float ty;
    InputState after_one_frame;
  };
  for (const Case c :
       {Case{376, InputState::NONE}, Case{377, InputState::PUSH}, Case{10, InputState::NONE}}) {
    input().Press(0, {540, c.ty});
    world->RunFrames(1);
    EXPECT_EQ(battle_input()->state(), c.after_one_frame) << c.ty;
    // Moving up while held never starts a touch that began in the band.
    input().Move(0, {540, 1500});
    world->RunFrames(2);
    EXPECT_EQ(battle_input()->state() == InputState::NONE, c.after_one_frame == InputState::NONE) << c.ty;
    input().Release(0);
    world->RunFrames(3);
    EXPECT_TRUE(battle_input()->isFree()) << c.ty;
  }
}

TEST_F(BattleControlsTest, InputRunsPushHoldPullAndKeepsTheLastPosition) {
  StartBattle();
  Press(10, 20);
  std::vector<InputState> seen;
  world->RunFrames(1);
  seen.push_back(battle_input()->state());
  Move(30, 40);
  world->RunFrames(1);
  seen.push_back(battle_input()->state());
  input().Release(0);
  for (int i = 0; i < 3; ++i) {
    world->RunFrames(1);
    seen.push_back(battle_input()->state());
  }
  // The ended touch is still listed in the frame it ends.
  EXPECT_EQ(seen, (std::vector<InputState>{InputState::PUSH, InputState::HOLD, InputState::HOLD,
                                           InputState::PULL, InputState::NONE}));
  EXPECT_EQ(battle_input()->getVec(0), (engine::Vec3{30, 40, 0}));
  EXPECT_EQ(battle_input()->getX(2), 0.0f);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "touch id 2 is not 0 or 1"));
}

// A touch that begins on the pause button is the button's alone: a tap and
// a hold of 1 s start no slash and no aim, make no sword bullet, sound
// neither control, and the pause opens when the finger lifts.
TEST_F(BattleControlsTest, ATouchOnThePauseButtonOpensThePauseAndNothingElse) {
  StartBattle();
  engine::SceneObject* button = world->Find("Battle/UI/Controls/PauseButton");
  ASSERT_NE(button, nullptr);
  const auto rect = engine::UiSystem::Of(*world).ScreenRect(*engine::RectTransform::Of(*button));
  ASSERT_TRUE(rect.has_value());
  const engine::Vec2 centre{rect->x + rect->width / 2, rect->y + rect->height / 2};
  ASSERT_LT(battle_input()->ScreenToInGamePos({centre.x, centre.y, 0}).y, game::BattleInput::kPushAreaY)
      << "the button lies in the touch area";
  const game::Snd* snd = game::Snd::Instance(*world);
  ASSERT_NE(snd, nullptr);
  auto silent = [&](game::Snd::CH ch) {
    const engine::AudioSource* source = snd->Player(ch).source();
    return source == nullptr || source->Clip() == nullptr;
  };
  for (const int held_frames : {1, 60}) {
    SCOPED_TRACE(held_frames);
    input().Press(0, centre);
    for (int f = 0; f < held_frames; ++f) {
      world->RunFrames(1);
      EXPECT_TRUE(battle_input()->isFree()) << "frame " << f;
      EXPECT_FALSE(sword()->IsActive()) << "frame " << f;
      EXPECT_FALSE(arrows()->IsActive()) << "frame " << f;
    }
    EXPECT_EQ(scene()->State(), State::CONTROLABLE) << "the button acts when the finger lifts";
    input().Release(0);
    world->RunFrames(3);
    EXPECT_EQ(scene()->State(), State::PAUSE);
    EXPECT_TRUE(Bullets(1000).empty());
    EXPECT_TRUE(silent(game::Snd::CH::CURSORHOLD_SWORD));
    EXPECT_TRUE(silent(game::Snd::CH::CURSORHOLD_ARROW));
    EXPECT_TRUE(battle_input()->isFree());
    scene()->OnBackFromPause();
    world->RunFrames(2);
    ASSERT_EQ(scene()->State(), State::CONTROLABLE);
  }
  // A touch on the field still slashes.
  Press(0, 0);
  world->RunFrames(3);
  EXPECT_TRUE(sword()->IsActive());
}

// ---- Player controller ---------------------------------------------------------

TEST_F(BattleControlsTest, HudCountersShowThePickups) {
  StartBattle();
  auto text = [&](const char* path) {
    return world->Find(std::string("Battle/UI/BattleCanvas/Hud/") + path)->GetComponent<engine::Text>()->text;
  };
  EXPECT_EQ(text("JewelText"), "0");
  player()->AddJewel(5);
  player()->AddExp(12);
  player()->AddTreasure(4001, 2);
  player()->AddTreasure(4001, 4);  // no such rank
  EXPECT_EQ(text("JewelText"), "5");
  EXPECT_EQ(text("OrbText"), "12");
  EXPECT_EQ(text("DropItem2"), "1");
  EXPECT_EQ(player()->DropItemParticleBursts(), 1);
  EXPECT_EQ(player()->DropItemCount(3), 0);
}

TEST_F(BattleControlsTest, MissingMasterRowsLeaveTheControlsInertAndLogged) {
  StartBattle();
  game::PlayerEquipment set;
  set.m_SwordMstId = 424242;
  set.m_ArrowMstId = 424243;
  set.m_ShieldMstId = 424244;
  player()->InitEquips(&set);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "sword 424242 has no MstBasicMagic row"));
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "shield 424244 has no MstBasicMagic row"));
  Press(0, 0);
  world->RunFrames(5);
  EXPECT_FALSE(sword()->IsActive());
  EXPECT_EQ(player()->GetShieldRecoveryFrame(), 0);
}

}  // namespace
