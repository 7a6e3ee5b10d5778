#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/draw/Camera.h"
#include "engine/timeline/AudioTimeline.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/battle/controls/BattleMagicView.h"
#include "game/battle/skills/SkillBGFactory.h"
#include "game/battle/skills/SkillCutinObject.h"
#include "game/battle/skills/SkillTimelineObject.h"
#include "tests/battle/skills/SkillBattleFixture.h"

namespace skills_test {
namespace {

using MagicState = game::BattleMagicMagicController::State;

class BattleMagic : public SkillBattle {
 public:
  // Casts the equipped magic and runs until its timeline plays.
  void CastToTimeline() {
    magic()->OnUseMagic();
    ASSERT_EQ(magic()->state(), MagicState::Active);
    ASSERT_TRUE(RunUntil([&] { return magic()->TimelineObj() != nullptr; }, 400));
  }
  void CastToCoolTime() {
    CastToTimeline();
    ASSERT_TRUE(RunUntil([&] { return magic()->state() == MagicState::CoolTimeWait; }, 400));
  }
  std::string Timer() {
    const auto* view = magic()->battle_magic_view.Get();
    return view && view->timer_text.Get() ? view->timer_text->text : "";
  }
};

// A cut-in magic from the tap to ready again: the battle holds in CUTIN for
// the 3 s cut-in with the magic's name, the timeline plays with the magic
// camera and the backdrop, and the cool time follows.
TEST_F(BattleMagic, CastHoldsForTheCutinThenPlaysTheTimelineAndCools) {
  StartBattle();
  SoundSpy* spy = Spy();
  magic()->OnUseMagic();
  EXPECT_EQ(scene()->State(), State::CUTIN);
  EXPECT_EQ(familiar()->State(), FamiliarState::MAGIC);
  game::SkillCutinObject* cutin = magic()->Cutin();
  ASSERT_NE(cutin, nullptr);
  const engine::Ref<game::SkillCutinObject> first_cutin(cutin);
  EXPECT_EQ(cutin->MagicName(), "Blaze Tome");
  ASSERT_NE(cutin->skill_name.Get(), nullptr);
  EXPECT_EQ(cutin->skill_name->text, cutin->MagicName());
  world->RunFrames(1);
  EXPECT_EQ(spy->Count(game::SkillCutinObject::kSoundCutin), 1);
  // 3 s of game time; a pause (time scale 0) stretches it.
  world->SetTimeScale(0);
  world->RunFrames(30);
  world->SetTimeScale(1);
  world->RunFrames(170);
  EXPECT_EQ(scene()->State(), State::CUTIN);
  ASSERT_TRUE(RunUntil([&] { return scene()->State() == State::CONTROLABLE; }, 40));
  ASSERT_NE(magic()->TimelineObj(), nullptr);
  EXPECT_EQ(magic()->TimelineObj()->TimelineState(), game::SkillTimelineObject::State::Playing);
  EXPECT_TRUE(scene()->magic_camera_battle->IsOn());
  ASSERT_NE(magic()->SkillBG(), nullptr);
  game::SkillBGObject* backdrop = magic()->SkillBG();

  ASSERT_TRUE(RunUntil([&] { return magic()->state() == MagicState::CoolTimeWait; }, 200));
  EXPECT_EQ(familiar()->State(), FamiliarState::CONTROLABLE);
  EXPECT_FALSE(scene()->magic_camera_battle->IsOn());
  EXPECT_FALSE(backdrop->object().activeSelf());
  EXPECT_EQ(game::SkillBGFactory::Instance(*world)->RecycleObjects().size(), 1u);
  // A second cast takes the same backdrop back; its cut-in is a new clone.
  magic()->ForceEndCoolTime();
  world->RunFrames(2);
  ASSERT_EQ(magic()->state(), MagicState::Standby);
  magic()->OnUseMagic();
  EXPECT_EQ(first_cutin.Get(), nullptr) << "the first cut-in was destroyed";
  EXPECT_NE(magic()->Cutin(), nullptr);
  ASSERT_TRUE(RunUntil([&] { return magic()->SkillBG() != nullptr; }, 400));
  EXPECT_EQ(magic()->SkillBG(), backdrop);
  EXPECT_TRUE(backdrop->object().activeSelf());
  EXPECT_EQ(world.log.Errors(), 0);
}

// The cool time counts controllable steps: cool_time 30 without a cut is 1800
// steps; with the summoner's cut 20 it is 1151, showing "19" first and "00"
// for its last 59 steps; then the button is ready with sound 1010.
void CheckCoolTime(BattleMagic& t, int steps, const char* first) {
  t.CastToCoolTime();
  EXPECT_EQ(t.magic()->RecoveryFrame(), steps);
  SoundSpy* spy = t.Spy();
  t.world->RunFrames(1);
  EXPECT_EQ(t.Timer(), first);
  t.world->RunFrames(steps - 60);
  EXPECT_EQ(t.Timer(), "01");
  t.world->RunFrames(1);
  EXPECT_EQ(t.Timer(), "00");
  t.world->RunFrames(58);
  EXPECT_EQ(t.magic()->state(), MagicState::CoolTimeWait);
  EXPECT_EQ(t.Timer(), "00");
  t.world->RunFrames(1);
  EXPECT_EQ(t.magic()->state(), MagicState::Standby);
  EXPECT_EQ(spy->Count(game::BattleMagicMagicController::kSoundReady), 1);
}

TEST_F(BattleMagic, CoolTimeOfThirtySecondsIs1800Steps) {
  Loadout([](game::PlayerEquipment& set, game::SaveData&) { set.m_MagicMstId = 10011; });
  StartBattle();
  CheckCoolTime(*this, 1800, "30");
}

TEST_F(BattleMagic, CoolTimeWithTheSummonersCutOf20Is1151Steps) {
  Loadout([](game::PlayerEquipment& set, game::SaveData& save) {
    set.m_MagicMstId = 10011;                     // cool_time 30
    save.summonerData.levelMagicCoolTimeCut = 3;  // cut 20
  });
  StartBattle();
  CheckCoolTime(*this, 1151, "19");
}

// A recover-magic bullet while cooling readies the magic at the next step
// with one 1010; in Standby or Active it changes nothing.
TEST_F(BattleMagic, ForcedEndOfTheCoolTimeOnlyWhileCooling) {
  StartBattle();
  magic()->ForceEndCoolTime();
  EXPECT_EQ(magic()->state(), MagicState::Standby);
  CastToTimeline();
  magic()->ForceEndCoolTime();
  EXPECT_EQ(magic()->state(), MagicState::Active);
  ASSERT_TRUE(RunUntil([&] { return magic()->state() == MagicState::CoolTimeWait; }, 400));
  world->RunFrames(10);
  SoundSpy* spy = Spy();
  magic()->ForceEndCoolTime();
  world->RunFrames(1);
  EXPECT_EQ(magic()->state(), MagicState::Standby);
  EXPECT_EQ(Timer(), "00");
  world->RunFrames(5);
  EXPECT_EQ(spy->Count(game::BattleMagicMagicController::kSoundReady), 1);
}

// Pausing the battle mid-timeline holds the timeline and its sound; back
// from the pause both go on.
TEST_F(BattleMagic, PauseHoldsTheTimelineAndItsSound) {
  StartBattle();
  CastToTimeline();
  world->RunFrames(5);
  game::SkillTimelineObject* timeline = magic()->TimelineObj();
  engine::AudioTimeline* sound = timeline->director_sound.Get();
  ASSERT_NE(sound, nullptr);
  ASSERT_TRUE(sound->IsPlaying());
  const double t = timeline->Time();
  scene()->OnButtonPause();
  EXPECT_TRUE(timeline->IsPause());
  EXPECT_EQ(sound->Speed(), 0);
  world->RunFrames(30);
  EXPECT_EQ(timeline->Time(), t);
  scene()->OnBackFromPause();
  EXPECT_FALSE(timeline->IsPause());
  EXPECT_EQ(sound->Speed(), 1);
  world->RunFrames(3);
  EXPECT_GT(timeline->Time(), t);
}

// Taps count only in CONTROLABLE with the magic ready; the ban mark follows
// the familiar's skill or paralysis both ways.
TEST_F(BattleMagic, TapsOutsideAControllableReadyMagicAreIgnoredAndTheBanMarkClears) {
  StartBattle();
  for (State s : {State::GAMEOVER, State::TIMEUP, State::STORY}) {
    world->State<game::BattleState>().state = s;
    magic()->OnUseMagic();
    EXPECT_EQ(magic()->state(), MagicState::Standby) << static_cast<int>(s);
  }
  world->State<game::BattleState>().state = State::CONTROLABLE;
  game::BattleMagicView* view = magic()->battle_magic_view.Get();
  ASSERT_NE(view, nullptr);
  familiar()->StartBadStatusParalyze();
  world->RunFrames(1);
  EXPECT_TRUE(view->IsBanShown());
  familiar()->EndBadStatusParalyze();
  world->RunFrames(1);
  EXPECT_FALSE(view->IsBanShown());
  EXPECT_TRUE(view->button->IsInteractable());
}

// A magic whose timeline cannot be loaded ends at once after its cut-in: the
// battle is not left holding an Active magic.
TEST_F(BattleMagic, MissingTimelineEndsTheMagicAtOnce) {
  AddRows("MstTsukaimaMagic", nlohmann::json::array({{{"id", 99},
                                                      {"mst_id", 19999},
                                                      {"item_mst_id", 11001},
                                                      {"tsukaima_mst_id", 100},
                                                      {"direction_type", 2},
                                                      {"cool_time", 1.0}}}));
  Loadout([](game::PlayerEquipment& set, game::SaveData&) { set.m_MagicMstId = 19999; });
  StartBattle();
  magic()->OnUseMagic();
  ASSERT_TRUE(RunUntil([&] { return magic()->state() == MagicState::CoolTimeWait; }, 400));
  EXPECT_EQ(scene()->State(), State::CONTROLABLE);
  EXPECT_EQ(familiar()->State(), FamiliarState::CONTROLABLE);
  EXPECT_FALSE(scene()->magic_camera_battle->IsOn());
  EXPECT_EQ(magic()->RecoveryFrame(), 60);
}

}  // namespace
}  // namespace skills_test
