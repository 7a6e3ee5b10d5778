#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/resource/Resources.h"
#include "engine/ui/Graphic.h"
#include "game/data/GlobalData.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/RewardDialog.h"
#include "game/story/RewardGetter.h"
#include "tests/support/TestWorld.h"

using engine::SceneObject;
using game::RewardDialog;
using game::RewardGetter;
using testing_support::GameWorld;

namespace {

// The persistent services of the initial scene that the queue needs: the
// display-object factory and the dialog host (which holds the queue).
class RewardGetterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* path : {"System/Services", "System/Dialogs"}) {
      auto tmpl = world->resources().LoadTemplate(path);
      ASSERT_TRUE(tmpl) << path;
      world->Instantiate(*tmpl);
    }
    getter = RewardGetter::Instance(*world);
    ASSERT_NE(getter, nullptr);
  }
  // The reward popups under the dialog host that have not ended.
  std::vector<RewardDialog*> Shown() {
    std::vector<RewardDialog*> out;
    for (SceneObject* child : game::DialogRoot::Instance(*world)->object().children())
      if (auto* d = child->GetComponent<RewardDialog>(); d && !d->IsFinished()) out.push_back(d);
    return out;
  }
  GameWorld world;
  RewardGetter* getter = nullptr;
};

TEST_F(RewardGetterTest, ShowsThreeRewardsOneAfterAnotherEachAfterThePreviousClosed) {
  getter->GetReward(1001, 1);
  getter->GetReward(1003, 2);
  getter->GetReward(1004, 3);
  EXPECT_FALSE(getter->IsFinished());
  std::vector<std::string> amounts;
  for (int shown = 0; shown < 3; ++shown) {
    ASSERT_TRUE(world->RunUntil(
        [&] { return Shown().size() == 1 && Shown()[0]->State() == RewardDialog::STATE::WAIT; }, 120))
        << "popup " << shown;
    RewardDialog* d = Shown()[0];
    amounts.push_back(d->amount_text->text);
    const engine::Ref<SceneObject> obj(&d->object());
    d->OnButtonOK();
    for (int f = 0; f < 40 && obj && !d->IsFinished(); ++f) {
      world->RunFrames(1);
      ASSERT_LE(Shown().size(), 1u) << "never two at once";
    }
    ASSERT_TRUE(!obj || d->IsFinished());
  }
  EXPECT_EQ(amounts, (std::vector<std::string>{"x1", "x2", "x3"}));
  ASSERT_TRUE(world->RunUntil([&] { return getter->IsFinished(); }, 60));
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(getter->QueuedCount(), 0u);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*world, 1003), 0) << "the queue adds nothing";
  EXPECT_FALSE(game::DialogRoot::Instance(*world)->BGBlurCamera()->activeSelf());
}

TEST_F(RewardGetterTest, RowsJoinTheQueueInListOrderBehindWhatWaits) {
  game::MstReward a, b;
  a.item_id = 1001, a.amount = 10;
  b.item_id = 1004, b.amount = 20;
  getter->GetReward(1003, 1);
  getter->GetReward(std::vector<const game::MstReward*>{&a, &b});
  std::vector<std::string> amounts;
  for (int shown = 0; shown < 3; ++shown) {
    ASSERT_TRUE(world->RunUntil(
        [&] { return Shown().size() == 1 && Shown()[0]->State() == RewardDialog::STATE::WAIT; }, 120));
    amounts.push_back(Shown()[0]->amount_text->text);
    Shown()[0]->OnButtonOK();
    ASSERT_TRUE(world->RunUntil([&] { return Shown().empty(); }, 60));
  }
  EXPECT_EQ(amounts, (std::vector<std::string>{"x1", "x10", "x20"}));
}

TEST_F(RewardGetterTest, APairAddedWhileTheLastDialogIsOpenJoinsTheRunAndIdleMeansInactive) {
  const engine::Ref<SceneObject> host(&getter->object());
  world->RunFrames(1);
  EXPECT_FALSE(host->activeSelf()) << "idle from the start";
  getter->GetReward(1001, 1);
  EXPECT_TRUE(host->activeSelf());
  ASSERT_TRUE(world->RunUntil(
      [&] { return Shown().size() == 1 && Shown()[0]->State() == RewardDialog::STATE::WAIT; }, 120));
  getter->GetReward(1004, 7);  // while the last dialog of the run is open
  Shown()[0]->OnButtonOK();
  ASSERT_TRUE(
      world->RunUntil([&] { return Shown().size() == 1 && Shown()[0]->amount_text->text == "x7"; }, 120))
      << "shown after it, in the same run";
  EXPECT_FALSE(getter->IsFinished());
  ASSERT_TRUE(world->RunUntil([&] { return Shown()[0]->State() == RewardDialog::STATE::WAIT; }, 120));
  Shown()[0]->OnButtonOK();
  ASSERT_TRUE(world->RunUntil([&] { return Shown().empty(); }, 60));
  // The dialog's close ran its callback; the routine notices the empty queue on its next look.
  EXPECT_TRUE(world->RunUntil([&] { return getter->IsFinished(); }, 3));
  EXPECT_FALSE(host->activeSelf());
}

TEST_F(RewardGetterTest, AnEmptyListStillRunsTheRoutineForTwoFramesAndPresentsQueueTheirItems) {
  getter->GetReward(std::vector<const game::MstReward*>{});
  EXPECT_FALSE(getter->IsFinished()) << "the routine started";
  world->RunFrames(1);
  EXPECT_TRUE(getter->IsFinished()) << "it ends on its second frame";
  EXPECT_TRUE(Shown().empty());

  game::PresentData jewels, potions;
  jewels.item_id = 1001, jewels.amount = 30;
  potions.item_id = 4001, potions.amount = 2;
  getter->GetReward(std::vector<game::PresentData>{jewels, potions});
  std::vector<std::string> amounts;
  for (int shown = 0; shown < 2; ++shown) {
    ASSERT_TRUE(world->RunUntil(
        [&] { return Shown().size() == 1 && Shown()[0]->State() == RewardDialog::STATE::WAIT; }, 120));
    amounts.push_back(Shown()[0]->amount_text->text);
    Shown()[0]->OnButtonOK();
    ASSERT_TRUE(world->RunUntil([&] { return Shown().empty(); }, 60));
  }
  EXPECT_EQ(amounts, (std::vector<std::string>{"x30", "x2"}));
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*world, 1001), 0) << "presents are only shown here";
}

TEST(RewardGetterInGame, StaysTheServiceAcrossTheSwitchToTheTitleAndShowsThere) {
  GameWorld world;
  world->LoadSceneAsync("Scene_Initialize");
  world->RunFrames(1);
  const engine::Ref<RewardGetter> getter(RewardGetter::Instance(*world));
  ASSERT_TRUE(getter);
  ASSERT_TRUE(world->RunUntil([&] { return world->CurrentSceneName() == "Scene_Title"; }, 60));
  ASSERT_TRUE(getter);
  EXPECT_EQ(RewardGetter::Instance(*world), getter.Get());
  getter->GetReward(1001, 5);
  RewardDialog* shown = nullptr;
  ASSERT_TRUE(world->RunUntil(
      [&] {
        for (SceneObject* child : game::DialogRoot::Instance(*world)->object().children())
          if (auto* d = child->GetComponent<RewardDialog>(); d && d->State() == RewardDialog::STATE::WAIT)
            shown = d;
        return shown != nullptr;
      },
      120));
  EXPECT_EQ(shown->amount_text->text, "x5");
}

}  // namespace
