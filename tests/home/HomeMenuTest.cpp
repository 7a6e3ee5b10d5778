#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "game/battle/familiar/TsukaimaAnimator.h"
#include "game/data/MenuGameData.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/SpEnemyManager.h"
#include "game/frame/ads/VYRAds.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/dialogs/WantedDialog.h"
#include "game/frame/sound/Snd.h"
#include "game/menus/quest/WorldSelectContorller.h"
#include "game/story/TalkMessage.h"
#include "game/story/TalkMessageText.h"
#include "tests/home/HomeTestWorld.h"

namespace home_test {
namespace {

// Nothing due: the shutter opens on the menu with familiar 100 at scale 45
// under the familiar's root, and the home takes the buttons; offline, no
// present list is asked for.
TEST(HomeMenu, StartUpWithNothingDueOpensOnTheMenuAndTheFamiliar) {
  HomeRig w;
  w.Played({1001, 2001});
  w->State<game::GlobalData>().IsOffline = true;
  ASSERT_TRUE(w.EnterHome());
  game::Scene_HomeMenu* home = w.home();
  EXPECT_FALSE(home->home_menu_root.Get()->activeSelf()) << "hidden until the familiars are shown";
  ASSERT_TRUE(w.Walk([&] { return w.State() == HomeState::CONTROLABLE; }, 300));
  EXPECT_TRUE(game::Fader::isEnd(*w));
  EXPECT_EQ(game::Fader::Mode(*w), game::Fader::MODE::FADEIN_COMPLETE);
  EXPECT_TRUE(home->home_menu_root.Get()->activeInHierarchy());
  ASSERT_TRUE(w.Until([&] { return home->TsukaimaObject() != nullptr; }, 60));
  EXPECT_EQ(home->TsukaimaObject()->name(), "TsukaimaChara000100");
  EXPECT_EQ(home->TsukaimaObject()->parent(), home->tsukaima_root.Get());
  ASSERT_NE(home->TsukaimaAnime(), nullptr);
  EXPECT_FLOAT_EQ(home->TsukaimaAnime()->object().LocalScale().x, 45);
  EXPECT_TRUE(home->PlayedGroups().empty());
  EXPECT_EQ(w.Open<game::Dialog_YesNo>(), nullptr) << "no review prompt without a cleared world";
  w.NoErrorLogged();
}

// Two once-only groups due: 2002 (priority 5) before 2001 (priority 10),
// each opening and closing the shutter around it and saved after it; then
// Marina's Shell from 2002 presents familiar 200 with the music at 0.2.
TEST(HomeMenu, DueGroupsPlayInPriorityOrderThenTheNewFamiliarIsPresented) {
  HomeRig w;
  w.Played({1001});
  w->State<game::GlobalData>().IsOffline = true;
  for (int area = 10101; area <= 10105; ++area) w.Result(area, 2);
  w.save().userData.reviewComplete = true;
  float bgm_during = -1;
  w.each = [&] {
    if (w.Live("TsukaimaGet") != nullptr && bgm_during < 0)
      bgm_during = game::Snd::Instance(*w)->Player(game::Snd::CH::BGM).volume();
  };
  ASSERT_TRUE(w.EnterHome());
  ASSERT_TRUE(w.Walk([&] { return w.State() == HomeState::CONTROLABLE; }, 60 * 240));
  EXPECT_EQ(w.home()->PlayedGroups(), (std::vector<int>{2002, 2001}));
  game::SaveData reloaded(*w);
  ASSERT_EQ(reloaded.Load(), game::SaveData::LoadResult::Loaded);
  EXPECT_EQ(reloaded.eventTalkData.playedEventList, (std::vector<int>{1001, 2002, 2001}));
  EXPECT_TRUE(game::TsukaimaManager::IsHaveTsukaima(*w, 200));
  EXPECT_TRUE(reloaded.tsukaimaData.SearchTsukaima(200) != nullptr) << "the new familiar is saved";
  EXPECT_FLOAT_EQ(bgm_during, 0.2f);
  EXPECT_FLOAT_EQ(game::Snd::Instance(*w)->Player(game::Snd::CH::BGM).volume(), 1);
  EXPECT_GE(game::PlayerItemManager::GetItemAmount(*w, 6001), 1) << "the Moon Key of 2002";
  w.NoErrorLogged();
}

// A Home group that is not once-only and whose conditions hold plays once
// in a visit, and the home still reaches its menu.
TEST(HomeMenu, ARepeatableGroupPlaysOncePerVisit) {
  HomeRig w;
  w.Played({1001});
  w->State<game::GlobalData>().IsOffline = true;
  w.PatchRow("MstEventTalkGroup", 2001, {{"onceonly", false}});
  ASSERT_TRUE(w.EnterHome());
  ASSERT_TRUE(w.Walk([&] { return w.State() == HomeState::CONTROLABLE; }, 60 * 120));
  EXPECT_EQ(w.home()->PlayedGroups(), (std::vector<int>{2001}));
}

// The review prompt opens once a world is cleared and reviewComplete is
// saved before the answer; the next visit asks nothing.
TEST(HomeMenu, TheReviewPromptOpensOnceAfterTheFirstClearedWorld) {
  HomeRig w;
  w.Played({1001, 2001, 2002});
  w->State<game::GlobalData>().IsOffline = true;
  for (int area = 10101; area <= 10105; ++area) w.Result(area, 2);
  ASSERT_TRUE(game::PlayerQuestManager::GetIsAnyWorldClear(*w));
  ASSERT_TRUE(w.EnterHome());
  game::Dialog_YesNo* prompt = nullptr;
  ASSERT_TRUE(w.Walk([&] { return (prompt = w.Open<game::Dialog_YesNo>()) != nullptr; }, 600));
  EXPECT_EQ(prompt->title, game::CommonMessage::Get(*w, 1000));
  game::SaveData reloaded(*w);
  ASSERT_EQ(reloaded.Load(), game::SaveData::LoadResult::Loaded);
  EXPECT_TRUE(reloaded.userData.reviewComplete) << "saved before the answer";
  EXPECT_NE(w.State(), HomeState::CONTROLABLE);
  w.Frames(40);
  w.Tap(*prompt->object().Find("Panel/ButtonNo"));
  ASSERT_TRUE(w.Walk([&] { return w.State() == HomeState::CONTROLABLE; }, 120));

  w.Enter(Scene::TITLE);
  ASSERT_TRUE(w.EnterHomeAndSettle());
  EXPECT_EQ(w.Open<game::Dialog_YesNo>(), nullptr) << "never twice for one save";
}

// The saved special enemy waits in 10102: the wanted notice opens, and Go
// selects its area, world and quest with the area's saved clear_state,
// fades the music and leads to the area map once the shutter is closed.
TEST(HomeMenu, GoOnTheSpecialEnemyNoticeLeadsToItsArea) {
  HomeRig w;
  w.Played({1001, 2001});
  w->State<game::GlobalData>().IsOffline = true;
  w.Result(10101, 2);
  w.Result(10102, 3);
  w.save().spEnemyLotData.areaID = 10102;
  w.save().spEnemyLotData.enemyID = 1110;
  w.save().spEnemyLotData.isOpenSPEnemy = true;
  ASSERT_TRUE(game::SpEnemyManager::GetInfoSpEnemyAppear(*w));
  ASSERT_TRUE(w.EnterHome());
  ASSERT_TRUE(w.Walk([&] { return w.Live("WantedDialog/Panel/ButtonGo") != nullptr; }, 600));
  w.Frames(30);
  w.Tap(*w.Live("WantedDialog/Panel/ButtonGo"));
  ASSERT_TRUE(w.Walk([&] { return w.State() == HomeState::TO_SELECT_AREA; }, 120));
  w.Frame();
  const game::MenuGameData& menu = game::MenuGameData::Instance(*w);
  EXPECT_EQ(menu.SelectedAreaID, 10102);
  EXPECT_EQ(menu.SelectedWorldID, 10100);
  EXPECT_EQ(menu.SelectedQuestID, 10000);
  EXPECT_EQ(menu.SelectedAreaClearState, 3);
  EXPECT_FLOAT_EQ(game::Snd::Instance(*w)->Player(game::Snd::CH::BGM).fade_add(), -0.1f);
  EXPECT_NE(game::SceneControl::nowScene(*w), Scene::SELECTAREA) << "not before the shutter is closed";
  ASSERT_TRUE(w.UntilRequested(Scene::SELECTAREA, 60));
  EXPECT_EQ(game::Fader::Mode(*w), game::Fader::MODE::FADEOUT_COMPLETE);
  EXPECT_FALSE(game::SpEnemyManager::GetInfoSpEnemyAppear(*w)) << "not shown again in the run";
}

// A notice's Go whose area has no row acts as a close: the home reaches
// its menu instead of waiting for good.
TEST(HomeMenu, GoForAnAreaWithoutItsRowActsAsClose) {
  HomeRig w;
  w.Played({1001, 2001});
  w->State<game::GlobalData>().IsOffline = true;
  w.save().spEnemyLotData.areaID = 99999;
  w.save().spEnemyLotData.enemyID = 1110;
  w.save().spEnemyLotData.isOpenSPEnemy = true;
  ASSERT_TRUE(w.EnterHome());
  ASSERT_TRUE(w.Walk([&] { return w.Live("WantedDialog/Panel/ButtonGo") != nullptr; }, 600));
  w.Frames(30);
  w.Tap(*w.Live("WantedDialog/Panel/ButtonGo"));
  ASSERT_TRUE(w.Walk([&] { return w.State() == HomeState::CONTROLABLE; }, 120));
}

// While a window is open no button but the movie bonus does anything; the
// quest menu's back returns control, its open world leads to the area map.
TEST(HomeMenu, ButtonsActOnlyWhenControllableAndTheQuestMenuLeadsOn) {
  HomeRig w;
  w.Played({1001, 2001});
  w->State<game::GlobalData>().IsOffline = true;
  ASSERT_TRUE(w.EnterHomeAndSettle());
  w.TapHome("HomeMenuRoot/ButtonBattle");
  EXPECT_EQ(w.State(), HomeState::DISACTIVE);
  ASSERT_TRUE(w.Walk([&] { return w.Live("SelectQuestWorld") != nullptr; }, 30));
  // The menu's backdrop takes the taps now; the handlers are called as the buttons would.
  game::Scene_HomeMenu* home = w.home();
  home->OnButtonShop();
  home->OnButtonPresent();
  home->OnButtonGear();
  home->OnButtonTsukaima();
  home->OnButtonDictionary();
  home->OnButtonBattle();
  home->OnTalkTsukaima();
  w.Frames(5);
  EXPECT_EQ(w.State(), HomeState::DISACTIVE);
  EXPECT_EQ(w.Live("Config"), nullptr);
  EXPECT_EQ(w.Live("Present"), nullptr);
  EXPECT_EQ(game::TalkMessage::Instance(*w), nullptr);
  w.home()->OnClickMovieBonus();
  game::Dialog_YesNo* confirm = nullptr;
  ASSERT_TRUE(w.Until([&] { return (confirm = w.Open<game::Dialog_YesNo>()) != nullptr; }, 30));
  EXPECT_EQ(confirm->title, game::CommonMessage::Get(*w, 100181));
  w.Frames(30);
  w.Tap(*confirm->object().Find("Panel/ButtonNo"));
  w.Frames(40);

  auto* menu = w.Find<game::WorldSelectContorller>("SelectQuestWorld");
  ASSERT_NE(menu, nullptr);
  w.Frames(70);
  w.Tap(*w.Live("SelectQuestWorld/QuestWindow/BackButton"));
  ASSERT_TRUE(w.Walk([&] { return w.State() == HomeState::CONTROLABLE; }, 90));

  w.TapHome("HomeMenuRoot/ButtonBattle");
  ASSERT_TRUE(w.Walk(
      [&] { return (menu = w.Find<game::WorldSelectContorller>("SelectQuestWorld")) != nullptr; }, 30));
  w.Frames(70);
  engine::SceneObject* quest = nullptr;
  ASSERT_TRUE(w.Until(
      [&] {
        return (quest = w.Live("SelectQuestWorld/QuestWindow/List/Content/QuestSelectListItem/Button")) !=
               nullptr;
      },
      30));
  w.Tap(*quest);
  ASSERT_EQ(menu->NowMode(), game::WorldSelectContorller::Mode::WorldSelect);
  w.Frames(70);
  engine::SceneObject* first_world =
      w.Live("SelectQuestWorld/WorldWindow/List/Content/WorldSelectListItem/Button");
  ASSERT_NE(first_world, nullptr);
  w.Tap(*first_world);
  ASSERT_TRUE(w.Walk([&] { return w.State() == HomeState::TO_SELECT_AREA; }, 90));
  w.Frame();
  EXPECT_EQ(game::MenuGameData::Instance(*w).SelectedWorldID, 10100);
  EXPECT_FLOAT_EQ(game::Snd::Instance(*w)->Player(game::Snd::CH::BGM).fade_add(), -0.1f);
  ASSERT_TRUE(w.UntilRequested(Scene::SELECTAREA, 60));
  EXPECT_EQ(w.State(), HomeState::END);
}

// The dictionary opens and its back gives the home its controls again; the shop closes the
// shutter and requests the shop, and the familiar answers a tap with one
// balloon of one of its lines, the state as it was.
TEST(HomeMenu, TheOtherButtonsAndTheFamiliarsLine) {
  HomeRig w;
  w.Played({1001, 2001});
  w->State<game::GlobalData>().IsOffline = true;
  ASSERT_TRUE(w.EnterHomeAndSettle());
  w.TapHome("HomeMenuRoot/ButtonDictionary");
  EXPECT_EQ(w.State(), HomeState::DISACTIVE);
  ASSERT_TRUE(w.Walk([&] { return w.Live("Dictionary/Panel/ButtonBack") != nullptr; }, 30));
  w.Frames(20);
  EXPECT_EQ(w.State(), HomeState::DISACTIVE) << "the home waits for the dictionary";
  w.Tap(*w.Live("Dictionary/Panel/ButtonBack"));
  ASSERT_TRUE(w.Walk([&] { return w.State() == HomeState::CONTROLABLE; }, 60));
  EXPECT_EQ(w.Live("Dictionary"), nullptr);
  w.TapHome("TsukaimaTap");
  EXPECT_EQ(w.State(), HomeState::CONTROLABLE);
  game::TalkMessage* balloon = nullptr;
  ASSERT_TRUE(w.Until([&] { return (balloon = game::TalkMessage::Instance(*w)) != nullptr; }, 30));
  EXPECT_EQ(balloon->object().parent(), w.home()->talk_root.Get());
  w.Frames(120);
  std::vector<std::string> lines;
  for (const auto& row : w->State<game::MasterTables>().Instance<game::MstTsukaimaTalk>().DataList())
    if (row.tsukaima_mst_id == 100) lines.push_back(row.message);
  bool found = false;
  std::vector<game::TalkMessageText*> texts;
  balloon->object().GetComponentsInChildren(texts, false);
  for (auto* t : texts)
    for (const auto& l : lines) found = found || (t->Page() == l);
  EXPECT_TRUE(found);

  w.TapHome("HomeMenuRoot/ButtonShop");
  EXPECT_EQ(w.State(), HomeState::TO_SHOP);
  ASSERT_TRUE(w.UntilRequested(Scene::SHOP, 60));
}

// The equipment window's close (here while the settings window holds the
// home in DISACTIVE) loads the familiar again even when it did not change;
// outside DISACTIVE it does nothing.
TEST(HomeMenu, AfterTheFormationTheFamiliarIsLoadedAgain) {
  HomeRig w;
  w.Played({1001, 2001});
  w->State<game::GlobalData>().IsOffline = true;
  ASSERT_TRUE(w.EnterHomeAndSettle());
  ASSERT_TRUE(w.Until([&] { return w.home()->TsukaimaObject() != nullptr; }, 60));
  engine::SceneObject* first = w.home()->TsukaimaObject();
  w.home()->OnFinishTsukaimaFormation();
  w.Frames(30);
  EXPECT_EQ(w.home()->TsukaimaObject(), first) << "ignored while controllable";
  w.TapHome("HomeMenuRoot/ButtonGear");
  ASSERT_EQ(w.State(), HomeState::DISACTIVE);
  w.home()->OnFinishTsukaimaFormation();
  EXPECT_EQ(w.State(), HomeState::CONTROLABLE);
  ASSERT_TRUE(w.Until([&] { return w.home()->TsukaimaObject() != nullptr; }, 60));
  EXPECT_NE(w.home()->TsukaimaObject(), first);
  std::vector<game::TsukaimaAnimator*> figures;
  w.home()->tsukaima_root.Get()->GetComponentsInChildren(figures, true);
  int live = 0;
  for (auto* f : figures) live += f->object().IsBeingDestroyed() ? 0 : 1;
  EXPECT_EQ(live, 1) << "the old figure goes";
}

// A save whose current equipment page is gone shows no familiar and says
// no line, and the home still opens.
TEST(HomeMenu, NoCurrentEquipmentPageShowsNoFamiliar) {
  HomeRig w;
  w.Played({1001, 2001});
  w->State<game::GlobalData>().IsOffline = true;
  w.save().playerEquipmentList.currentTsukaima = 999;
  ASSERT_TRUE(w.EnterHomeAndSettle());
  w.Frames(30);
  EXPECT_EQ(w.home()->TsukaimaObject(), nullptr);
  w.home()->OnTalkTsukaima();
  w.Frames(10);
  EXPECT_EQ(game::TalkMessage::Instance(*w), nullptr);
}

// A cleared quest's banner: "QuestClearEffect" with the quest's name for 5
// seconds, then the flag is down and the home takes the buttons.
TEST(HomeMenu, AClearedQuestShowsItsBannerFiveSeconds) {
  HomeRig w;
  w.Played({1001, 2001});
  w->State<game::GlobalData>().IsOffline = true;
  game::MenuGameData::Instance(*w).IsPlayQuestClear = true;
  game::MenuGameData::Instance(*w).SelectedQuestID = 10000;
  ASSERT_TRUE(w.EnterHome());
  engine::SceneObject* banner = nullptr;
  ASSERT_TRUE(w.Walk([&] { return (banner = w.Live("QuestClearEffect")) != nullptr; }, 120));
  w.Frame();
  EXPECT_EQ(banner->Find("Canvas/WorldName")->GetComponent<engine::Text>()->text, "The Night Empress");
  w.Frames(60 * 5 - 20);
  EXPECT_TRUE(game::MenuGameData::Instance(*w).IsPlayQuestClear) << "5 seconds";
  EXPECT_NE(w.State(), HomeState::CONTROLABLE);
  ASSERT_TRUE(w.Walk([&] { return w.State() == HomeState::CONTROLABLE; }, 60));
  EXPECT_FALSE(game::MenuGameData::Instance(*w).IsPlayQuestClear);
}

// The initial scene's own advert view is hidden while the home lives; the
// movie bonus's yes runs the advert of that component.
TEST(HomeMenu, TheMovieBonusAsksFirstAndRunsTheInitialScenesAdvert) {
  HomeRig w;
  w.Played({1001, 2001});
  w->State<game::GlobalData>().IsOffline = true;
  ASSERT_TRUE(w.EnterHomeAndSettle());
  game::VYRAds* ads = w.home()->Ads();
  ASSERT_NE(ads, nullptr);
  engine::SceneObject* view = w->Find("AppBase/AdsView");
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->activeSelf());
  ads->SetDailyCount(3, 0, 0);
  w.TapHome("HomeMenuRoot/MovieBonusButton");
  game::Dialog_YesNo* confirm = nullptr;
  ASSERT_TRUE(w.Until([&] { return (confirm = w.Open<game::Dialog_YesNo>()) != nullptr; }, 30));
  EXPECT_FALSE(ads->adsShowFlag) << "not before the answer";
  EXPECT_EQ(ads->adsResult, game::VYRAds::RESULT::NONE);
  w.Frames(40);
  w.Tap(*confirm->object().Find("Panel/ButtonYes"));
  // Offline the advert ends at once as failed: it was asked for.
  ASSERT_TRUE(w.Until([&] { return ads->adsShowFlag || ads->adsResult != game::VYRAds::RESULT::NONE; }, 60));
  w.Enter(Scene::TITLE);
  EXPECT_TRUE(view->activeSelf()) << "shown again once the home is gone";
}

}  // namespace
}  // namespace home_test
