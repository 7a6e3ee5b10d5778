/*
 * Drives the home scene from a closed shutter to the player's buttons and out again. Start
 * launches CoInitHome, which runs its steps in order, several of them waiting on a flag that a
 * callback raises, and ends by making the state CONTROLABLE. From then on state_ is the gate: a
 * window button moves it to DISACTIVE and the window's finish callback moves it on, while a
 * departure sets TO_SELECT_AREA or TO_SHOP and FixedUpdate changes the scene once the fader has
 * ended. The familiar's figure loads alongside through a single load id, so a replacement first
 * stops or destroys its predecessor.
 */
#include "game/home/Scene_HomeMenu.h"

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/familiar/TsukaimaAnimator.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/PlayerQuestManager.h"
#include "game/data/SpEnemyManager.h"
#include "game/data/TsukaimaManager.h"
#include "game/frame/Fader.h"
#include "game/frame/PrefabName.h"
#include "game/frame/SceneControl.h"
#include "game/frame/ads/VYRAds.h"
#include "game/frame/ads/VYRReview.h"
#include "game/frame/dialogs/DialogCreater.h"
#include "game/frame/sound/Snd.h"
#include "game/frame/widgets/CommonHeader.h"
#include "game/home/ConfigWindow.h"
#include "game/home/presents/PresentListGetter.h"
#include "game/home/presents/PresentWindow.h"
#include "game/menus/TsukaimaGetView.h"
#include "game/menus/dictionary/DictionaryWindow.h"
#include "game/menus/equipment/EquipmentDialog.h"
#include "game/menus/quest/WorldSelectContorller.h"
#include "game/story/EventTalkKicker.h"
#include "game/story/TalkMessage.h"
#include "game/story/TsukaimaTalkManager.h"

namespace game {

// The kicker is looked up before the routine starts because CoStoryTalk gives up when that
// reference is empty. The menu root is hidden here and shown again by CoInitHome, after the
// stories and the new familiars.
void Scene_HomeMenu::Start() {
  engine::World& w = world();
  // The talk layer is a root of its own in the scene file, found by name.
  if (event_talk_kicker.Get() == nullptr)
    if (engine::SceneObject* layer = w.Find(kTalkLayer))
      event_talk_kicker.Reset(layer->GetComponent<EventTalkKicker>());
  if (engine::SceneObject* root = home_menu_root.Get()) root->SetActive(false);
  HideAdsView();
  Snd::Play(w, kBgm, Snd::CH::BGM, true);
  StartRoutine(CoInitHome());
}

void Scene_HomeMenu::HideAdsView() {
  VYRAds* ads = Ads();
  // A component set in the home's own field keeps its view; just the one found through
  // SceneControl has it hidden.
  if (ads == nullptr || ads == vyr_ads.Get()) return;
  // The climb starts at the advert button and stops at the ancestor directly under the component's
  // object, so the whole view goes while that object stays active. With ads > Panel > Frame >
  // Button it stops at Panel. A button outside that object ends the climb at null, and nothing is
  // hidden.
  engine::SceneObject* view = ads->ads_button.Get();
  while (view != nullptr && view->parent() != &ads->object()) view = view->parent();
  // A view that was already inactive is not recorded, so OnDestroy does not switch on something
  // the home never switched off.
  if (view == nullptr || !view->activeSelf()) return;
  view->SetActive(false);
  hidden_ads_view_.Reset(view);
}

void Scene_HomeMenu::OnDestroy() {
  if (engine::SceneObject* view = hidden_ads_view_.Get()) view->SetActive(true);
  SceneController::OnDestroy();
}

void Scene_HomeMenu::FixedUpdate() {
  // The fader also counts as ended after the opening fade, so whoever sets one of these two states
  // must call FadeOut in the same call. Otherwise the scene would change here before the shutter
  // closes.
  if ((state_ == STATE::TO_SELECT_AREA || state_ == STATE::TO_SHOP) && Fader::isEnd(world())) {
    const SceneControl::SCENE next =
        state_ == STATE::TO_SELECT_AREA ? SceneControl::SCENE::SELECTAREA : SceneControl::SCENE::SHOP;
    // END comes before the scene request, so the test above fails on later steps and the change is
    // requested once.
    ChangeState(STATE::END);
    SceneControl::SetNowScene(world(), next);
  }
  SceneController::FixedUpdate();
}

VYRAds* Scene_HomeMenu::Ads() const {
  if (VYRAds* own = vyr_ads.Get()) return own;
  // The first root carrying a SceneControl settles the answer, even when its ads reference is
  // empty; later roots are not tried.
  for (engine::SceneObject* root : world().roots())
    if (const SceneControl* control = root->GetComponent<SceneControl>()) return control->ads.Get();
  return nullptr;
}

// ---- Start-up ----

engine::Routine Scene_HomeMenu::CoInitHome() {
  engine::World& w = world();
  // 1.
  co_await engine::NextFrame();
  // 2.
  co_await CoStoryTalk();
  // 3.
  const std::vector<int> ungained = PlayerItemManager::GetUngainedTsukaimas(w);
  if (!ungained.empty()) {
    is_finish_tsukaima_get_ = false;
    StartRoutine(
        CoGetTsukaima(ungained, Weak(this, [](Scene_HomeMenu& h) { h.is_finish_tsukaima_get_ = true; })));
    while (!is_finish_tsukaima_get_) co_await engine::NextFrame();
  }
  // 4.
  Fader::FadeIn(w);
  if (engine::SceneObject* root = home_menu_root.Get()) root->SetActive(true);
  if (CommonHeader* header = CommonHeader::Instance(w)) header->Active();
  // The start-up does not wait for the figure, so the familiar may appear after the menu has.
  LoadTsukaima();
  if (!w.State<GlobalData>().IsOffline) {
    if (PresentListGetter* getter = PresentListGetter::Instance(w))
      getter->UpdateList();
    else
      w.log().Warning("home: no PresentListGetter in the scene; the present list is not fetched");
  }
  // 5.
  while (!Fader::isEnd(w)) co_await engine::NextFrame();
  // 6.
  co_await PreControlQuestClear();
  // 7.
  is_review_finish_ = false;
  // The flag is lowered before this call because PreControlReview runs the callback at once when
  // no prompt is due. Lowering it afterwards would lose that signal and leave the loop below
  // waiting forever.
  co_await PreControlReview(Weak(this, [](Scene_HomeMenu& h) { h.is_review_finish_ = true; }));
  while (!is_review_finish_) co_await engine::NextFrame();
  // 8.
  if (SpEnemyManager::GetInfoSpEnemyAppear(w)) co_await CoSpEnemyInfo();
  // 9.
  ChangeState(STATE::CONTROLABLE);
}

engine::Routine Scene_HomeMenu::CoStoryTalk() {
  engine::World& w = world();
  EventTalkKicker* kicker = event_talk_kicker.Get();
  if (kicker == nullptr) {
    w.log().Error("home: no EventTalkKicker in the scene; no Home story plays");
    co_return;
  }
  // Each pass chooses afresh, testing the conditions again after the previous group has played and
  // been saved. When no group is left the routine returns with the shutter closed, as the next
  // steps of CoInitHome expect.
  for (;;) {
    // The kicker's choice (lowest priority, the last in table order among
    // equals), less the groups already played in this visit.
    const MstEventTalkGroup* group = nullptr;
    for (const MstEventTalkGroup& g : w.State<MasterTables>().Instance<MstEventTalkGroup>().DataList()) {
      if (g.playTiming != EventTalkPlace::Home || kicker->IsPlayedEvent(g) || !kicker->IsConditionOK(g))
        continue;
      if (std::find(played_groups_.begin(), played_groups_.end(), g.mst_id) != played_groups_.end()) continue;
      // The <= lets a later row replace an equal one: with priorities 5, 3, 3 the choice moves
      // from the first row to the second and then to the third, which plays.
      if (group == nullptr || g.priority <= group->priority) group = &g;
    }
    if (group == nullptr) co_return;
    // Recorded before it plays, so the next pass skips this group even if IsPlayedEvent still
    // reports it as unplayed.
    played_groups_.push_back(group->mst_id);
    Fader::FadeIn(w);
    is_finished_ = false;
    kicker->FireEvent(group, Weak(this, [](Scene_HomeMenu& h) { h.is_finished_ = true; }));
    while (!is_finished_) co_await engine::NextFrame();
    w.State<GlobalData>().SaveData.Save();
    Fader::FadeOut(w);
    while (!Fader::isEnd(w)) co_await engine::NextFrame();
    // Read again because the kicker may have been destroyed during the waits, which would leave
    // the old pointer dangling. FinishEvent comes after the fade-out has ended, so the talk is
    // closed out of sight.
    kicker = event_talk_kicker.Get();
    if (kicker == nullptr) co_return;
    if (EventTalkController* controller = kicker->Controller()) controller->FinishEvent();
  }
}

// Shows one view per item, each after the previous one has called back, with the BGM lowered
// meanwhile. The ids and the callback are taken by value so the coroutine's frame owns them across
// its waits. on_finish comes last, after the save, and lets CoInitHome go on.
engine::Routine Scene_HomeMenu::CoGetTsukaima(std::vector<int> item_ids, std::function<void()> on_finish) {
  engine::World& w = world();
  co_await engine::Seconds(kGetTsukaimaDelay);
  Snd::SetVolume(w, Snd::CH::BGM, kGetTsukaimaBgmVolume);
  for (const int item_id : item_ids) {
    // A fresh flag for each item, so a callback from one view cannot end the wait for another. It
    // is shared because the callbacks hold it beyond the call that creates them.
    auto done = std::make_shared<bool>(false);
    PrefabFactory::CreateFor(
        *this, "TsukaimaGet", PrefabFactory::PrefabType::Dialog,
        [done, item_id](Scene_HomeMenu& h, engine::SceneObject* obj) {
          TsukaimaGetView* view = obj != nullptr ? obj->GetComponent<TsukaimaGetView>() : nullptr;
          // A missing object or component raises the flag as well; without that, one failed load
          // would stall the whole start-up.
          if (view == nullptr) {
            h.world().log().Error("home: 'TsukaimaGet' arrived without its TsukaimaGetView; item " +
                                  std::to_string(item_id) + " counts as shown");
            if (obj != nullptr) h.world().Destroy(obj);
            *done = true;
            return;
          }
          engine::World* world = &h.world();
          view->SetCallback([done, item_id, world] {
            // The familiar is granted when the view calls back and before the flag is raised, so
            // the save after the loop includes it.
            TsukaimaManager::GetTsukaimaFromItem(*world, item_id);
            *done = true;
          });
          view->SetFirstWait(kGetTsukaimaFirstWait);
          view->SetInfo(item_id);
        });
    while (!*done) co_await engine::NextFrame();
  }
  Snd::SetVolume(w, Snd::CH::BGM, 1);
  w.State<GlobalData>().SaveData.Save();
  if (on_finish) on_finish();
}

engine::Routine Scene_HomeMenu::PreControlQuestClear() {
  engine::World& w = world();
  MenuGameData& menu = MenuGameData::Instance(w);
  if (!menu.IsPlayQuestClear) co_return;
  auto arrived = std::make_shared<bool>(false);
  // The callback ignores whether an object arrived, so a failed load costs the pause below but
  // does not block the start-up.
  PrefabFactory::CreateFor(*this, "QuestClearEffect", PrefabFactory::PrefabType::QuestSelect,
                           [arrived](Scene_HomeMenu&, engine::SceneObject*) { *arrived = true; });
  while (!*arrived) co_await engine::NextFrame();
  co_await engine::Seconds(kQuestClearSeconds);
  MenuGameData::Instance(w).IsPlayQuestClear = false;
}

engine::Routine Scene_HomeMenu::PreControlReview(std::function<void()> on_finish) {
  engine::World& w = world();
  SaveData& save = w.State<GlobalData>().SaveData;
  // A player who has not cleared a world yet is let through without being marked, so the prompt
  // can still come on a later visit.
  if (save.userData.reviewComplete || !PlayerQuestManager::GetIsAnyWorldClear(w)) {
    if (on_finish) on_finish();
    co_return;
  }
  VYRReview(w).RequestReview(std::move(on_finish));
  // Marked and saved without waiting for the prompt to finish, so it is not requested again
  // however the player answers. The waiting is done by CoInitHome, through on_finish.
  save.userData.reviewComplete = true;
  save.Save();
  co_await engine::NextFrame();
}

engine::Routine Scene_HomeMenu::CoSpEnemyInfo() {
  is_sp_enemy_finish_ = false;
  SpEnemyManager::CreateSpEnemyInfo(world(),
                                    Weak(this, [](Scene_HomeMenu& h) { h.is_sp_enemy_finish_ = true; }),
                                    Weak(&Scene_HomeMenu::OnSpEnemyGo));
  while (!is_sp_enemy_finish_) co_await engine::NextFrame();
}

void Scene_HomeMenu::OnSpEnemyGo() {
  engine::World& w = world();
  // An area, world or quest without its row (logged by the selection) is
  // taken as a close, so the start-up goes on.
  if (!SpEnemyManager::SelectSpEnemyArea(w)) {
    is_sp_enemy_finish_ = true;
    return;
  }
  Fader::FadeOut(w);
  // At -0.1 a frame, a volume of 1 reaches 0 in about ten frames.
  Snd::Fade(w, Snd::CH::BGM, kLeaveFade, true);
  // is_sp_enemy_finish_ is not raised on this path. CoSpEnemyInfo goes on waiting, which keeps
  // CoInitHome from reaching its last step and overwriting TO_SELECT_AREA with CONTROLABLE.
  ChangeState(STATE::TO_SELECT_AREA);
}

// ---- The familiar ----

void Scene_HomeMenu::LoadTsukaima() {
  engine::World& w = world();
  const PlayerEquipment* now = PlayerEquipmentManager::GetNowEquipment(w);
  // This check comes before the release, so without a current page the figure already shown stays.
  if (now == nullptr) {
    w.log().Warning("home: no current equipment page; no familiar is shown");
    return;
  }
  ReleaseTsukaima();
  // The id is kept so that ReleaseTsukaima can stop the load; the arrival sets it back to 0, with
  // or without an object.
  tsukaima_load_ = PrefabFactory::CreateFor(
      *this, PrefabName::TsukaimaChara(now->m_TsukaimaMstId), PrefabFactory::PrefabType::TsukaimaChara,
      [](Scene_HomeMenu& h, engine::SceneObject* obj) {
        h.tsukaima_load_ = 0;
        if (obj == nullptr) return;  // logged by the factory
        obj->SetParent(h.tsukaima_root.Get() != nullptr ? h.tsukaima_root.Get() : &h.object());
        h.tsukaima_object_.Reset(obj);
        TsukaimaAnimator* anime = obj->GetComponentInChildren<TsukaimaAnimator>(true);
        h.tsukaima_anime_.Reset(anime);
        if (anime != nullptr)
          anime->SetScale(kTsukaimaScale);
        else
          h.world().log().Warning("home: the familiar's figure '" + obj->name() +
                                  "' has no TsukaimaAnimator; it stays unscaled");
      },
      PrefabFactory::Source::Bundles);
}

void Scene_HomeMenu::ReleaseTsukaima() {
  // Stopping the load in flight keeps a figure asked for earlier from arriving after its
  // replacement and standing beside it.
  if (tsukaima_load_ != 0) PrefabFactory::StopLoad(world(), tsukaima_load_);
  tsukaima_load_ = 0;
  if (engine::SceneObject* old = tsukaima_object_.Get()) world().Destroy(old);
  tsukaima_object_.Reset(nullptr);
  tsukaima_anime_.Reset(nullptr);
}

void Scene_HomeMenu::OnTalkTsukaima() {
  if (state_ != STATE::CONTROLABLE) return;
  engine::World& w = world();
  const PlayerEquipment* now = PlayerEquipmentManager::GetNowEquipment(w);
  if (now == nullptr) {
    w.log().Warning("home: no current equipment page; the familiar says nothing");
    return;
  }
  TalkMessage::CreateTalkMessage(w, talk_root.Get() != nullptr ? talk_root.Get() : &object(),
                                 TalkMessage::TalkMessageCharaPossition::TopC,
                                 TalkMessage::TalkMessageType::Normal,
                                 TsukaimaTalkManager::GetTalk(w, now->m_TsukaimaMstId), nullptr);
}

// ---- Buttons ----

void Scene_HomeMenu::OnButtonBattle() {
  if (state_ != STATE::CONTROLABLE) return;
  // The state changes before the window is asked for, so further presses are dropped while it
  // loads. If the load fails, LoadWindow makes the home controllable again.
  ChangeState(STATE::DISACTIVE);
  LoadQuestMenu();
}

void Scene_HomeMenu::OnButtonTsukaima() {
  if (state_ != STATE::CONTROLABLE) return;
  LoadEquipment();
  ChangeState(STATE::DISACTIVE);
}

void Scene_HomeMenu::OnButtonPresent() {
  if (state_ != STATE::CONTROLABLE) return;
  ChangeState(STATE::DISACTIVE);
  LoadPresent();
}

void Scene_HomeMenu::OnButtonGear() {
  if (state_ != STATE::CONTROLABLE) return;
  ChangeState(STATE::DISACTIVE);
  LoadConfig();
}

void Scene_HomeMenu::OnButtonDictionary() {
  if (state_ != STATE::CONTROLABLE) return;
  ChangeState(STATE::DISACTIVE);
  LoadDictionary();
}

void Scene_HomeMenu::OnButtonShop() {
  if (state_ != STATE::CONTROLABLE) return;
  // The change of scene is left to FixedUpdate, which waits for the fade started here.
  ChangeState(STATE::TO_SHOP);
  Fader::FadeOut(world());
}

void Scene_HomeMenu::OnClickMovieBonus() {
  if (DialogCreater_YesNo* d = adv_confirm_dialog.Get())
    d->CreateDialog();
  else
    world().log().Error("home: no advert confirmation in the scene; the movie bonus does nothing");
}

void Scene_HomeMenu::OnAdvConfirmYes() {
  if (VYRAds* ads = Ads())
    ads->ShowAds();
  else
    world().log().Warning("home: no advert component; no advert is shown");
}

// ---- Windows ----

void Scene_HomeMenu::BackToControl() { ChangeState(STATE::CONTROLABLE); }

void Scene_HomeMenu::LoadWindow(std::string_view name, PrefabFactory::PrefabType kind,
                                std::function<bool(Scene_HomeMenu&, engine::SceneObject&)> wire) {
  // The window may arrive after this call has returned, so the callback owns its copy of the name;
  // the caller's string_view might no longer be valid by then.
  PrefabFactory::CreateFor(
      *this, name, kind,
      [wire = std::move(wire), label = std::string(name)](Scene_HomeMenu& h, engine::SceneObject* obj) {
        if (obj != nullptr && wire(h, *obj)) return;
        h.world().log().Warning("home: window '" + label +
                                (obj == nullptr ? "' did not arrive" : "' arrived without its component") +
                                "; the home is controllable again");
        if (obj != nullptr) h.world().Destroy(obj);
        h.BackToControl();
      });
}

void Scene_HomeMenu::LoadQuestMenu() {
  LoadWindow("SelectQuestWorld", PrefabFactory::PrefabType::QuestSelect,
             [](Scene_HomeMenu& h, engine::SceneObject& obj) {
               WorldSelectContorller* menu = obj.GetComponent<WorldSelectContorller>();
               if (menu == nullptr) return false;
               // The quest menu reports a result, so it gets its own handler; windows that just
               // close are given BackToControl.
               menu->SetFinishEvent(h.Weak(&Scene_HomeMenu::OnFinishQuestSelect));
               return true;
             });
}

void Scene_HomeMenu::LoadEquipment() {
  LoadWindow("Equipment", PrefabFactory::PrefabType::Equipment,
             [](Scene_HomeMenu& h, engine::SceneObject& obj) {
               EquipmentDialog* dialog = obj.GetComponent<EquipmentDialog>();
               if (dialog == nullptr) return false;
               dialog->SetCallback(h.Weak(&Scene_HomeMenu::OnFinishTsukaimaFormation));
               return true;
             });
}

void Scene_HomeMenu::LoadPresent() {
  LoadWindow("Present", PrefabFactory::PrefabType::Dialog, [](Scene_HomeMenu& h, engine::SceneObject& obj) {
    PresentWindow* window = obj.GetComponent<PresentWindow>();
    if (window == nullptr) return false;
    window->SetFinishEvent(h.Weak(&Scene_HomeMenu::BackToControl));
    return true;
  });
}

void Scene_HomeMenu::LoadConfig() {
  LoadWindow("Config", PrefabFactory::PrefabType::Dialog, [](Scene_HomeMenu& h, engine::SceneObject& obj) {
    ConfigWindow* window = obj.GetComponent<ConfigWindow>();
    if (window == nullptr) return false;
    window->SetFinishEvent(h.Weak(&Scene_HomeMenu::BackToControl));
    return true;
  });
}

void Scene_HomeMenu::LoadDictionary() {
  LoadWindow("Dictionary", PrefabFactory::PrefabType::Dialog,
             [](Scene_HomeMenu& h, engine::SceneObject& obj) {
               DictionaryWindow* window = obj.GetComponent<DictionaryWindow>();
               if (window == nullptr) return false;
               window->SetFinishEvent(h.Weak(&Scene_HomeMenu::BackToControl));
               return true;
             });
}

void Scene_HomeMenu::OnFinishTsukaimaFormation() {
  // A callback that comes when no window is open is ignored, so it cannot undo a departure already
  // under way.
  if (state_ != STATE::DISACTIVE) return;
  ChangeState(STATE::CONTROLABLE);
  // Without a current page the old figure is kept; otherwise it is replaced, even when the
  // familiar is the same.
  if (PlayerEquipmentManager::GetNowEquipment(world()) == nullptr) return;
  ReleaseTsukaima();
  LoadTsukaima();
}

void Scene_HomeMenu::OnFinishQuestSelect(NegaPosi result) {
  // Any result other than Positive counts as a close and gives the buttons back.
  if (result == NegaPosi::Positive) {
    Fader::FadeOut(world());
    Snd::Fade(world(), Snd::CH::BGM, kLeaveFade, true);
    ChangeState(STATE::TO_SELECT_AREA);
  } else {
    ChangeState(STATE::CONTROLABLE);
  }
}

void Scene_HomeMenu::Describe(engine::TypeBuilder<Scene_HomeMenu>& t) {
  using H = Scene_HomeMenu;
  // The strings are the names these members are registered under, so renaming a member in C++ does
  // not change them.
  t.Field("tsukaima_root", &H::tsukaima_root)
      .Field("talk_root", &H::talk_root)
      .Field("home_menu_root", &H::home_menu_root)
      .Field("event_talk_kicker", &H::event_talk_kicker)
      .Field("adv_confirm_dialog", &H::adv_confirm_dialog)
      .Field("vyr_ads", &H::vyr_ads)
      .Action("OnButtonBattle", &H::OnButtonBattle)
      .Action("OnButtonTsukaima", &H::OnButtonTsukaima)
      .Action("OnButtonPresent", &H::OnButtonPresent)
      .Action("OnButtonGear", &H::OnButtonGear)
      .Action("OnButtonDictionary", &H::OnButtonDictionary)
      .Action("OnButtonShop", &H::OnButtonShop)
      .Action("OnTalkTsukaima", &H::OnTalkTsukaima)
      .Action("OnClickMovieBonus", &H::OnClickMovieBonus)
      .Action("OnAdvConfirmYes", &H::OnAdvConfirmYes);
}

}  // namespace game
