#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Json.h"
#include "engine/resource/Resources.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/MasterAccess.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/Dialog_YesNo.h"
#include "game/story/BattleTalkController.h"
#include "game/story/TalkMessage.h"
#include "tests/story/TalkTestWorld.h"
#include "tests/support/game/BattleStart.h"

using game::BattleTalkController;
using game::MstBattleTalkGroup;
using game::TalkMessage;
using Pos = TalkMessage::TalkMessageCharaPossition;
using State = game::Scene_Battle::STATE;
using nlohmann::json;

namespace {

json Row(int id, int command, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0, std::string text = "",
         int finish_wait = 0) {
  return json{{"id", id},     {"group_id", 900}, {"command", command},
              {"param1", p1}, {"param2", p2},    {"param3", p3},
              {"param4", p4}, {"text", text},    {"finishWait", finish_wait}};
}

constexpr const char* kChara = "BattleTalkChara_100105";

// The game's battle talk template on its own, playing group 900 of rows each
// test writes.
class BattleTalkControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto tmpl = w->resources().LoadTemplate("Prefabs/BattleTalk/BattleTalkController");
    ASSERT_TRUE(tmpl);
    talk = w->InstantiateTemplate(tmpl)->GetComponent<BattleTalkController>();
    ASSERT_NE(talk, nullptr);
  }
  void Play(const json& rows) {
    ASSERT_TRUE(game::MasterAccess(*w).SetMaster("MstBattleTalk", rows.dump()));
    MstBattleTalkGroup group;
    group.mst_id = 900;
    talk->StartEvent(group, [this] { ++finished; });
  }
  // The picture the balloon shows, by position value; -1 for none.
  static int Picture(const TalkMessage& b) {
    for (std::size_t i = 0; i < b.balloon_normals.size(); ++i)
      if (b.balloon_normals[i]->activeSelf()) return static_cast<int>(i);
    return -1;
  }

  story_test::TalkWorld w;
  BattleTalkController* talk = nullptr;
  int finished = 0;
};

TEST_F(BattleTalkControllerTest, ASpeakerTalksFromItsStandingPlace) {
  Play(json::array({Row(1, 1, 1, 1, 0, 0, kChara), Row(2, 1, 2, 1, 2, 0, kChara),
                    Row(3, 1, 3, 1, 10, 0, kChara), Row(4, 1, 4, 1, 11, 0, kChara),
                    Row(5, 1, 5, 1, 12, 0, kChara), Row(6, 1, 6, 1, 1, 0, kChara), Row(7, 13, 600)}));
  ASSERT_TRUE(w.Until([&] { return talk->DispCharas().size() == 6; }, 30));
  const Pos expected[] = {Pos::TopL, Pos::TopR, Pos::BotL, Pos::BotC, Pos::BotR, Pos::TopC, Pos::TopC};
  for (int id = 1; id <= 7; ++id) EXPECT_EQ(talk->GetTalkPositionFromCharaID(id), expected[id - 1]) << id;
  EXPECT_EQ(talk->DispCharas().at(3).object->parent(), talk->tsukaima_root.Get())
      << "10 and up: the familiar side";
  EXPECT_EQ(talk->DispCharas().at(2).object->parent(), talk->enemy_root.Get());
  EXPECT_EQ(talk->DispCharas().at(2).object->LocalPosition(), talk->GetCharaPos(2));
}

TEST_F(BattleTalkControllerTest, AMoveToTwelveMakesTheNextBalloonBottomRightAtOnce) {
  Play(json::array({Row(1, 1, 1, 1, 0, 0, kChara), Row(2, 2, 1, 0, 0, 0, "EventBG_Tower"),
                    Row(3, 12, 0, 255, 60), Row(4, 4, 1, 12, 60, 0, "", 1),
                    Row(5, 9, 1, 0, 0, 0, "Knight: Over here now."), Row(6, 3, 1, 0),
                    Row(7, 9, 1, 1, 0, 0, "Knight: And back.")}));
  ASSERT_TRUE(w.Until([&] { return TalkMessage::Instance(*w) != nullptr; }, 30));
  TalkMessage* b = TalkMessage::Instance(*w);
  EXPECT_EQ(Picture(*b), 5) << "BotR while the move still runs";
  EXPECT_NE(talk->DispCharas().at(1).object->LocalPosition(), talk->GetCharaPos(12));
  EXPECT_EQ(b->object().parent(), talk->baloon_root.Get());
  b->OnClick();
  b->OnClick();
  ASSERT_TRUE(
      w.Until([&] { return TalkMessage::Instance(*w) != nullptr && TalkMessage::Instance(*w) != b; }, 30));
  TalkMessage* back = TalkMessage::Instance(*w);
  EXPECT_TRUE(back->root_needle->activeSelf()) << "style 1: Needle";
  EXPECT_TRUE(back->balloon_needles[0]->activeSelf()) << "SetPos 0: TopL";
  EXPECT_EQ(finished, 0);
  back->OnClick();
  back->OnClick();
  EXPECT_TRUE(w.Until([&] { return finished == 1; }, 10)) << "SetBG and FadeScreen rows ended at once";
}

TEST_F(BattleTalkControllerTest, MusicOfABgmRowPlaysOnceAndEffectsOnTheirChannel) {
  Play(json::array({Row(1, 14, 18), Row(2, 15, 1119), Row(3, 10), Row(4, 13, 30)}));
  ASSERT_TRUE(w.Until([&] { return finished == 1; }, 120));
  const engine::AudioSource* music = game::Snd::Instance(*w)->Player(game::Snd::CH::BGM).source();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->Clip() != nullptr);
  EXPECT_FALSE(music->loop) << "battle talk music is not looped";
}

TEST_F(BattleTalkControllerTest, AGroupWithoutRowsFinishesInsideTheCall) {
  Play(json::array());
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(talk->IsPlaying());
}

// Finds the skip question once it waits for an answer.
game::Dialog_YesNo* SkipQuestion(story_test::TalkWorld& w) {
  game::Dialog_YesNo* found = nullptr;
  w.Until(
      [&] {
        for (engine::SceneObject* child : game::DialogRoot::Instance(*w)->object().children())
          if (auto* d = child->GetComponent<game::Dialog_YesNo>();
              d && d->State() == game::DialogBase::STATE::WAIT)
            found = d;
        return found != nullptr;
      },
      60);
  return found;
}

// The battle of area 10105 once controllable, with the bridge knight's talk
// fired before the battle; called counts its end callback.
class BattleTalkInBattle : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*w, 10105));
    ASSERT_TRUE(w.Until(
        [&] {
          const auto* s = game::Scene_Battle::Instance(*w);
          return s != nullptr && s->State() == State::CONTROLABLE;
        },
        600));
    scene = game::Scene_Battle::Instance(*w);
    scene->FireBattleTalk(
        game::BattleTalkTiming::BeforeBattle, 100105, [&] { ++called; }, 0);
  }

  story_test::TalkWorld w;
  game::Scene_Battle* scene = nullptr;
  int called = 0;
};

TEST_F(BattleTalkInBattle, TheBridgeKnightsTalkHoldsTheBattleUntilTappedThrough) {
  EXPECT_EQ(scene->State(), State::STORY);
  const int clock = scene->ControllableCnt();
  int pages = 0;
  for (int f = 0; f < 1200 && called == 0; ++f) {
    if (TalkMessage* b = TalkMessage::Instance(*w); b && !b->IsClosing() && b->UpdateText()->IsComplete()) {
      ++pages;
      w.TapAt({320, 480});  // anywhere on the balloon's tap area
      continue;
    }
    EXPECT_EQ(scene->State(), State::STORY);
    w.Frame();
  }
  EXPECT_EQ(called, 1);
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(scene->ControllableCnt(), clock) << "the battle clock held";
  EXPECT_EQ(scene->State(), State::CONTROLABLE);
  EXPECT_EQ(w->Find("BattleTalkController"), nullptr);
}

TEST_F(BattleTalkInBattle, SkipThenNoGoesOnSkipThenYesEndsOnceWithTheBalloon) {
  ASSERT_TRUE(w.Until([&] { return TalkMessage::Instance(*w) != nullptr; }, 120));
  auto* talk = w->Find("BattleTalkController")->GetComponent<BattleTalkController>();
  const engine::Ref<BattleTalkController> talk_ref(talk);

  w.Tap(*talk->object().Find("Skip"));  // the skip button lies above the balloon's tap area
  game::Dialog_YesNo* no = SkipQuestion(w);
  ASSERT_NE(no, nullptr);
  no->OnButtonResult(false);
  w.Frames(60);
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(talk_ref && talk->IsPlaying()) << "No: the talk goes on";
  EXPECT_EQ(scene->State(), State::STORY);

  // Two questions open at once: the first Yes ends the talk, the second finds it gone.
  talk->OnButtonSkip();
  talk->OnButtonSkip();
  for (int answered = 0; answered < 2; ++answered) {
    game::Dialog_YesNo* yes = SkipQuestion(w);
    ASSERT_NE(yes, nullptr) << answered;
    yes->OnButtonResult(true);
    w.Frames(40);
  }
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(talk_ref) << "the talk object is removed";
  EXPECT_EQ(TalkMessage::Instance(*w), nullptr) << "with its balloon";
  EXPECT_EQ(scene->State(), State::CONTROLABLE);
}

}  // namespace
