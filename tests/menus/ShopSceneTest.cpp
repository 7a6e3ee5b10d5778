#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/platform/UrlOpener.h"
#include "game/data/PlayerShopManager.h"
#include "game/data/SaveData.h"
#include "game/frame/Fader.h"
#include "game/story/RewardGetter.h"
#include "tests/menus/ShopTestWorld.h"

namespace {

using shop_test::ShopState;
using shop_test::ShopWorld;
using Scene = game::SceneControl::SCENE;

const char* const kLocked[] = {"Shop/MenuTop/ButtonTalk", "Shop/MenuTop/ButtonNormal",
                               "Shop/MenuTop/ButtonSpecial", "Shop/MenuTop/ButtonHome"};

int TalkGroup(game::Scene_Shop& shop) {
  return shop.TalkList().empty() ? 0 : shop.TalkList().front()->group_id;
}

// The save as the file holds it now.
game::SaveData OnDisk(engine::World& world) {
  game::SaveData disk(world);
  disk.Load();
  return disk;
}

bool Has(const game::SaveList<int>& list, int id) {
  const auto& v = game::ListOrEmpty(list);
  return std::find(v.begin(), v.end(), id) != v.end();
}

// With the shop's story pending it plays while the shutter opens; the save
// holding it follows its end, and only then the top menu and the greeting.
TEST(ShopScene, APendingShopStoryPlaysFirstAndIsSavedBeforeTheGreeting) {
  ShopWorld w;
  ASSERT_TRUE(w.EnterShop());
  ASSERT_TRUE(w.UntilState(ShopState::EVENT, 10));
  const int potions = w.Held(4001);
  bool greeted_early = false;
  bool saved_before_top = false;
  ASSERT_TRUE(w.TapStoryUntil(
      [&] {
        if (w.shop()->CurrentState() == ShopState::EVENT) greeted_early |= !w.shop()->TalkList().empty();
        if (w.shop()->CurrentState() == ShopState::TOP) {
          saved_before_top = Has(OnDisk(*w).eventTalkData.playedEventList, ShopWorld::kShopStory);
          return true;
        }
        return false;
      },
      60 * 120));
  EXPECT_FALSE(greeted_early) << "no shopkeeper talk during the story";
  EXPECT_TRUE(saved_before_top);
  EXPECT_EQ(w.Held(4001), potions + 2) << "the story's reward";
  ASSERT_FALSE(w.shop()->TalkList().empty()) << "the Start talk";
  EXPECT_EQ(w.shop()->TalkList().front()->group_id, 102);
}

// A first visit with nothing looked at draws group 102: Smile, then Normal,
// and Normal after the last tap; the group is recorded as played.
TEST(ShopScene, TheGreetingsExpressionFollowsEachPage) {
  ShopWorld w;
  w.SkipShopStory();
  ASSERT_TRUE(w.EnterToTop());
  game::Scene_Shop* shop = w.shop();
  ASSERT_EQ(TalkGroup(*shop), 102);
  EXPECT_TRUE(game::PlayerShopManager::IsTalkAlreadyPlayed(*w, 102));
  ASSERT_TRUE(w.Until([&] { return w.balloon() != nullptr; }, 30));
  EXPECT_EQ(w.Face(), "Smile");
  w.TurnPage();
  EXPECT_EQ(w.Face(), "Normal") << "page 2, facial 1";
  w.Find<engine::Animator>("Shop/Zazir/Chara/Face")->Play("Shy");
  w.TurnPage();
  ASSERT_TRUE(w.Until([&] { return w.balloon() == nullptr; }, 120));
  EXPECT_EQ(w.Face(), "Normal") << "after the last page";
}

// The free talk with 10105 cleared draws the forced group 110: the locked
// controls are off until its last page; then 1001 x 200 is granted with its
// reward window and saved in the same step. An unforced group leaves them on.
TEST(ShopScene, AForcedFreeTalkLocksTheShopUntilItsRewardIsGranted) {
  ShopWorld w;
  w.SkipShopStory();
  w.ClearArea(10105);
  ASSERT_TRUE(w.EnterToTop());
  game::Scene_Shop* shop = w.shop();
  for (const char* b : kLocked) EXPECT_TRUE(w.Interactable(b)) << b;
  const int jewels = w.Held(1001);
  w.TapPath("Shop/MenuTop/ButtonTalk");
  ASSERT_EQ(TalkGroup(*shop), 110);
  for (const char* b : kLocked) EXPECT_FALSE(w.Interactable(b)) << b;
  w.TapPath("Shop/MenuTop/ButtonHome");
  EXPECT_EQ(shop->CurrentState(), ShopState::TOP) << "Home is locked";
  ASSERT_TRUE(w.Until([&] { return w.balloon() && w.balloon()->UpdateText()->IsComplete(); }, 600));
  EXPECT_EQ(w.Held(1001), jewels);
  w.TapBalloon();
  ASSERT_TRUE(w.Until([&] { return w.Held(1001) != jewels; }, 60));
  EXPECT_EQ(w.Held(1001), jewels + 200);
  EXPECT_FALSE(game::RewardGetter::Instance(*w)->IsFinished()) << "its reward window is queued";
  game::SaveData disk = OnDisk(*w);
  EXPECT_TRUE(Has(disk.shopData.playTalkGroupList, 110));
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, 1001), jewels + 200);
  int disk_jewels = 0;
  for (const auto& item : game::ListOrEmpty(disk.itemData.items_data))
    if (item.mst_id == 1001) disk_jewels = item.amount;
  EXPECT_EQ(disk_jewels, jewels + 200) << "saved in the step that granted it";
  for (const char* b : kLocked) EXPECT_TRUE(w.Interactable(b)) << b;

  // Once played, the free talk draws the unforced 108 or 109.
  ASSERT_TRUE(w.TapStoryUntil([&] { return game::RewardGetter::Instance(*w)->IsFinished(); }, 600));
  w.TapPath("Shop/MenuTop/ButtonTalk");
  const int group = TalkGroup(*shop);
  EXPECT_TRUE(group == 108 || group == 109) << group;
  for (const char* b : kLocked) EXPECT_TRUE(w.Interactable(b)) << b;
}

// A second tap on Normal finds the menu opening and is ignored: the back
// tap right after the menu has opened is not undone by a second opening.
TEST(ShopScene, NormalTappedTwiceOpensTheMenuOnce) {
  ShopWorld w;
  w.SkipShopStory();
  ASSERT_TRUE(w.EnterToTop());
  w.TapPath("Shop/MenuTop/ButtonNormal");
  EXPECT_EQ(w.shop()->CurrentState(), ShopState::TOP_TO_SUBMENU);
  w.TapPath("Shop/MenuTop/ButtonNormal");
  ASSERT_TRUE(w.UntilState(ShopState::SUBMENU, 60));
  w.shop()->OnButtonBackOnSubMenu();
  std::vector<ShopState> seen;
  ASSERT_TRUE(w.Until(
      [&] {
        if (seen.empty() || seen.back() != w.shop()->CurrentState()) seen.push_back(w.shop()->CurrentState());
        return w.shop()->CurrentState() == ShopState::TOP;
      },
      60));
  EXPECT_EQ(seen, (std::vector<ShopState>{ShopState::SUBMENU_TO_TOP, ShopState::TOP}));
  EXPECT_FALSE(w.menu()->object().activeSelf());
  EXPECT_TRUE(w->Find("Shop/MenuTop")->activeSelf());
}

// Leaving shows the End talk for 1.5 s before the shutter closes; the
// line-ups seen are on disk before the home menu is requested.
TEST(ShopScene, LeavingSaysGoodbyeThenSavesTheLineUpsSeenBeforeGoingHome) {
  ShopWorld w;
  w.SkipShopStory();
  ASSERT_TRUE(w.EnterToTop());
  w.TapPath("Shop/MenuTop/ButtonNormal");
  ASSERT_TRUE(w.UntilState(ShopState::SUBMENU, 60));
  const std::vector<int> seen = w.menu()->LookedList();
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(game::ListOrEmpty(w.save().shopData.lookedProducts).empty()) << "not before leaving";
  w.TapPath("Shop/MenuShop/Panel/BottomLine/BackButton");
  ASSERT_TRUE(w.UntilState(ShopState::TOP, 60));
  w.TapPath("Shop/MenuTop/ButtonHome");
  ASSERT_EQ(w.shop()->CurrentState(), ShopState::FADEOUT);
  EXPECT_EQ(TalkGroup(*w.shop()), 107);
  const std::int64_t left = w.frames;
  std::int64_t closing = -1;
  std::vector<int> on_disk;
  ASSERT_TRUE(w.Until(
      [&] {
        if (closing < 0 && game::Fader::Mode(*w) == game::Fader::MODE::FADEOUT) closing = w.frames;
        if (game::SceneControl::nowScene(*w) != Scene::HOMEMENU) return false;
        const game::SaveData disk = OnDisk(*w);
        const auto looked = game::ListOrEmpty(disk.shopData.lookedProducts);
        on_disk.assign(looked.begin(), looked.end());
        return true;
      },
      600));
  EXPECT_GE(closing - left, 88) << "the farewell shows 1.5 s first";
  EXPECT_EQ(on_disk, seen);
}

// The legal notice opens the page its setting names.
TEST(ShopScene, TheLegalNoticeOpensItsPageFromTheSetting) {
  ShopWorld w;
  w.SkipShopStory();
  ASSERT_TRUE(w.EnterToTop());
  w.TapPath("Shop/MenuTop/ButtonLegal");
  EXPECT_EQ(w.shop()->CurrentState(), ShopState::TOP);
  auto* opener = dynamic_cast<engine::LocalUrlOpener*>(&engine::UrlOpener::Of(*w));
  ASSERT_NE(opener, nullptr);
  EXPECT_EQ(opener->opened(), (std::vector<std::string>{w->settings().GetString("url.legal_notice")}));
  EXPECT_FALSE(opener->opened().front().empty());
}

// The content keeps every control that could replace a forced talk's
// balloon, or leave, among the locked ones.
TEST(ShopScene, TheLockedControlsAreEveryButtonThatTalksOrLeaves) {
  ShopWorld w;
  w.SkipShopStory();
  ASSERT_TRUE(w.EnterShop());
  std::vector<engine::Button*> locked;
  for (const auto& b : w.shop()->_TalkForceButtons) locked.push_back(b.Get());
  for (const char* path : kLocked)
    EXPECT_NE(std::find(locked.begin(), locked.end(), w.Find<engine::Button>(path)), locked.end()) << path;
}

}  // namespace
