#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Json.h"
#include "engine/ui/Graphic.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterAccess.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/RewardDialog.h"
#include "game/story/EventTalkController.h"
#include "game/story/EventTalkDirectStart.h"
#include "game/story/EventTalkKicker.h"
#include "game/story/RewardGetter.h"
#include "game/story/TalkMessage.h"
#include "tests/story/TalkTestWorld.h"

using game::EventTalkController;
using game::MstEventTalkGroup;
using game::RewardDialog;
using game::TalkMessage;
using nlohmann::json;

namespace {

json Row(int id, int command, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0, std::string text = "",
         int finish_wait = 0) {
  return json{
      {"id", id},     {"mst_id", id}, {"group_id", 900}, {"command", command}, {"param1", p1},
      {"param2", p2}, {"param3", p3}, {"param4", p4},    {"text", text},       {"finishWait", finish_wait}};
}

// The talk layer of the game's template with a kicker, playing group 900 of
// rows each test writes.
class EventTalkControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kicker = game::EventTalkDirectStart::MakeTalkLayer(*w);
    ASSERT_NE(kicker, nullptr);
    controller = kicker->Controller();
  }
  void Play(const json& rows, int reward_group = 0) {
    ASSERT_TRUE(game::MasterAccess(*w).SetMaster("MstEventTalk", rows.dump()));
    group.mst_id = 900;
    group.reward_group_id = reward_group;
    kicker->FireEvent(&group, [this] { finished = true; });
  }
  engine::SceneObject* Chara(int id) {
    const auto it = controller->DispCharas().find(id);
    return it == controller->DispCharas().end() ? nullptr : it->second.object.Get();
  }
  // Closes the reward dialog that waits for its OK; its amount text, or "".
  std::string CloseReward() {
    for (engine::SceneObject* child : game::DialogRoot::Instance(*w)->object().children())
      if (auto* d = child->GetComponent<RewardDialog>(); d && d->State() == RewardDialog::STATE::WAIT) {
        const std::string shown = d->amount_text->text;
        d->OnButtonOK();
        return shown;
      }
    return "";
  }
  bool Played(int id) {
    return game::ListOrEmpty(w->State<game::GlobalData>().SaveData.eventTalkData.playedEventList).size() ==
               1 &&
           game::ListOrEmpty(w->State<game::GlobalData>().SaveData.eventTalkData.playedEventList)[0] == id;
  }

  story_test::TalkWorld w;
  game::EventTalkKicker* kicker = nullptr;
  EventTalkController* controller = nullptr;
  MstEventTalkGroup group;
  bool finished = false;
};

TEST_F(EventTalkControllerTest, AMoveNotWaitedForRunsWhileTheBalloonTypesAndEndsExactlyOnTheGoal) {
  controller->chara_position_right->SetLocalPosition({180, -60, 5});
  Play(json::array({Row(1, 1, 7, 1, 0, 0, "EventChara_000100"), Row(2, 4, 7, 2, 30, 0, "", 1),
                    Row(3, 9, 0, 0, 0, 0, "Tower: we are on our way now, summoner.")}));
  ASSERT_TRUE(w.Until([&] { return Chara(7) != nullptr; }, 10));
  const std::int64_t move_start = w.Now();
  ASSERT_TRUE(w.Until([&] { return TalkMessage::Instance(*w) != nullptr; }, 10));
  const engine::Vec3 early = Chara(7)->LocalPosition();
  EXPECT_GT(early.x, -180);
  EXPECT_LT(early.x, 180) << "still on its way while the balloon shows";
  EXPECT_EQ(early.z, 0) << "z is 0 while it moves";
  EXPECT_TRUE(TalkMessage::Instance(*w)->UpdateText()->IsTyping());
  ASSERT_TRUE(w.Until([&] { return w.Now() - move_start >= 500; }, 60));
  EXPECT_EQ(Chara(7)->LocalPosition(), (engine::Vec3{180, -60, 5}))
      << "on the goal after 30 frames, z included";
  EXPECT_FALSE(finished) << "the Talk row waits for its text";
  TalkMessage::Instance(*w)->OnClick();
  TalkMessage::Instance(*w)->OnClick();
  ASSERT_TRUE(w.Until([&] { return finished; }, 10));
  EXPECT_TRUE(Played(900));
}

TEST_F(EventTalkControllerTest, ACurveAboveOneLiftsAJumpButAMoveStopsAtItsGoal) {
  controller->chara_jump_curve = engine::Curve({{0, 1.5f, 0, 0}, {1, 1.5f, 0, 0}});
  controller->chara_move_curve = engine::Curve({{0, 1.5f, 0, 0}, {1, 1.5f, 0, 0}});
  Play(json::array({Row(1, 1, 1, 1, 0, 0, "EventChara_000100"), Row(2, 1, 2, 1, 1, 0, "EventChara_Zazir"),
                    Row(3, 8, 1, 40, 30, 0, "", 1), Row(4, 4, 2, 2, 30, 0, "", 1), Row(5, 6, 1, 0, 200, 0),
                    Row(6, 13, 60)}));
  ASSERT_TRUE(w.Until([&] { return Chara(2) != nullptr && controller->DispCharas().size() == 2; }, 20));
  w.Frames(2);
  EXPECT_FLOAT_EQ(Chara(1)->LocalPosition().y, -60 + 1.5f * 40) << "the jump's offset is not clamped";
  EXPECT_FLOAT_EQ(Chara(2)->LocalPosition().x, 180) << "the move's factor is clamped to the goal";
  EXPECT_FLOAT_EQ(Chara(1)->GetComponent<engine::Image>()->color.a, 200 / 255.0f)
      << "a fade of 0 frames ends at once";
  ASSERT_TRUE(w.Until([&] { return finished; }, 120));
  EXPECT_FLOAT_EQ(Chara(1)->LocalPosition().y, -60) << "the jump lands where it began";
}

TEST_F(EventTalkControllerTest, StoryMusicLoops) {
  Play(json::array({Row(1, 14, 18), Row(2, 13, 30)}));
  ASSERT_TRUE(w.Until([&] { return finished; }, 120));
  const engine::AudioSource* music = game::Snd::Instance(*w)->Player(game::Snd::CH::BGM).source();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->Clip() != nullptr);
  EXPECT_TRUE(music->loop);
}

TEST_F(EventTalkControllerTest, AGroupOfUnknownCommandsIsRewardedAndRecordedAfterItsDialogs) {
  Play(json::array({Row(1, 0), Row(2, 16), Row(3, -1)}), 1);
  ASSERT_TRUE(w.Until([&] { return game::RewardGetter::Instance(*w)->IsShowing(); }, 10));
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, 1001), 500) << "granted before the dialogs";
  std::vector<std::string> shown;
  for (int i = 0; i < 600 && !finished; ++i) {
    if (const std::string s = CloseReward(); !s.empty()) {
      shown.push_back(s);
      EXPECT_FALSE(Played(900)) << "recorded only after its dialogs";
    }
    w.Frame();
  }
  EXPECT_TRUE(finished);
  EXPECT_EQ(shown, (std::vector<std::string>{"x500", "x3", "x1"}));
  EXPECT_TRUE(Played(900));
}

TEST_F(EventTalkControllerTest, TemplatesThatFailEndTheirCommandAndTheGroupGoesOn) {
  w.world.log.Clear();
  Play(
      json::array({Row(1, 1, 1, 1, 0, 0, "EventChara_Nobody"), Row(2, 3, 1, 2),
                   Row(3, 1, 2, 1, 0, 0, "../Dialogs/RewardDialog"), Row(4, 2, 1, 0, 0, 0, "EventBG_Nowhere"),
                   Row(5, 11, 10, 1, 0, 0, "EventStill_Nowhere"), Row(6, 1, 3, 1, 0, 0, "EventChara_000100"),
                   Row(7, 1, 3, 1, 1, 0, "EventChara_Zazir"), Row(8, 12, 0, 255, 0)}));
  ASSERT_TRUE(w.Until([&] { return finished; }, 60));
  const auto& log = w.world.log;
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "CommandRecordChara: the template 'EventChara_Nobody' did not arrive"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CommandSetPos Cannot find character"))
      << "nothing was recorded";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused the template name '../Dialogs/RewardDialog'"));
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "CommandSetBG: the template 'EventBG_Nowhere' did not arrive"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CommandDispPrefab: the template 'EventStill_Nowhere'"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CommandRecordChara Same ID Character has recorded"));
  EXPECT_EQ(controller->DispCharas().size(), 1u);
  EXPECT_EQ(Chara(3)->name(), "EventChara_000100") << "the first picture stays";
  EXPECT_EQ(controller->BG(), nullptr);
  EXPECT_FLOAT_EQ(controller->fade_sprite->color.a, 1.0f);
  EXPECT_TRUE(Played(900));
}

TEST(EventTalkWithoutBalloon, ATalkRowWhoseBalloonCannotShowGoesOnLogged) {
  // The game's resource tree without the balloon template.
  testing_support::TempDir dir;
  std::filesystem::copy(TEST_RESOURCE_DIR, dir.path(), std::filesystem::copy_options::recursive);
  std::filesystem::remove(dir.path() / "Prefabs" / "Talk" / "TalkMessage.json");
  testing_support::GameWorld world(dir.path());
  ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world));
  game::EventTalkKicker* kicker = game::EventTalkDirectStart::MakeTalkLayer(*world);
  ASSERT_NE(kicker, nullptr);
  ASSERT_TRUE(game::MasterAccess(*world).SetMaster(
      "MstEventTalk", json::array({Row(1, 9, 0, 0, 0, 0, "Nobody sees this.")}).dump()));
  MstEventTalkGroup group;
  group.mst_id = 900;
  bool finished = false;
  kicker->FireEvent(&group, [&] { finished = true; });
  EXPECT_TRUE(world->RunUntil([&] { return finished; }, 10));
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "TalkMessage"));
}

}  // namespace
