#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/GlobalData.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/RewardDialog.h"
#include "game/story/EventTalkDirectStart.h"
#include "game/story/EventTalkKicker.h"
#include "game/story/TalkMessage.h"
#include "tests/story/TalkTestWorld.h"

using game::RewardDialog;
using game::TalkMessage;

namespace {

// The reward dialog waiting for its OK, or null.
RewardDialog* WaitingReward(engine::World& world) {
  for (engine::SceneObject* child : game::DialogRoot::Instance(world)->object().children())
    if (auto* d = child->GetComponent<RewardDialog>(); d && d->State() == RewardDialog::STATE::WAIT) return d;
  return nullptr;
}

TEST(EventTalkPlayThrough, TheTutorialGroupPlaysByTouchesGrantsItsRewardsAndIsRecorded) {
  story_test::TalkWorld w;
  game::SaveData& save = w->State<game::GlobalData>().SaveData;
  game::EventTalkKicker* kicker = game::EventTalkDirectStart::MakeTalkLayer(*w);
  ASSERT_NE(kicker, nullptr);
  const game::MstEventTalkGroup* group = kicker->GetCurrentEventTalkGroup(game::EventTalkPlace::Tutorial);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->mst_id, 1001);
  std::vector<std::string> order;
  kicker->FireEvent(group, [&] {
    order.push_back(kicker->Controller()->object().activeSelf() ? "screen, layer shown"
                                                                : "screen, layer hidden");
  });
  int pages = 0;
  std::vector<std::string> rewards;
  for (int f = 0; f < 6000 && order.empty(); ++f) {
    if (RewardDialog* d = WaitingReward(*w)) {
      rewards.push_back(d->amount_text->text);
      EXPECT_TRUE(game::ListOrEmpty(save.eventTalkData.playedEventList).empty())
          << "recorded after the rewards";
      engine::SceneObject* ok = d->object().Find("Panel/ButtonOK");
      ASSERT_NE(ok, nullptr);
      w.Tap(*ok);
      continue;
    }
    if (TalkMessage* b = TalkMessage::Instance(*w); b && !b->IsClosing() && b->UpdateText()->IsComplete()) {
      ++pages;
      w.TapAt({320, 480});
      continue;
    }
    w.Frame();
  }
  EXPECT_EQ(pages, 5);
  EXPECT_EQ(rewards, (std::vector<std::string>{"x500", "x3", "x1"})) << "1001, 4001 and 1003 in table order";
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, 1001), 500);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, 4001), 3);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, 1003), 1);
  EXPECT_EQ(game::ListOrEmpty(save.eventTalkData.playedEventList).size(), 1u);
  EXPECT_EQ(game::ListOrEmpty(save.eventTalkData.playedEventList)[0], 1001);
  EXPECT_EQ(order, (std::vector<std::string>{"screen, layer shown"}))
      << "the screen's callback, then the kicker's";
  EXPECT_FALSE(kicker->Controller()->object().activeSelf());
  EXPECT_EQ(kicker->GetCurrentEventTalkGroup(game::EventTalkPlace::Tutorial), nullptr) << "once only";
}

}  // namespace
