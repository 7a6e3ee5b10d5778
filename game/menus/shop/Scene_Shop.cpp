/*
 * Runs the shop scene as a state machine: button handlers check state_, then start routines that
 * change it, wait out the animations and settle in TOP or SUBMENU. CoEntry leads to TOP,
 * optionally through a story; CoOpenCategory and CoBackToTop move between the top menu and the
 * line-up menu, and OnClickBuy holds PURCHASE_DIALOG until the window calls back. Talks run beside
 * these states: StartTalk fills _TalkList and opens a balloon, whose page reports come back to
 * OnTalkPage for faces, reward, save and unlocking.
 */
#include "game/menus/shop/Scene_Shop.h"

#include <string>

#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TweenAnimation.h"
#include "game/data/GlobalData.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/PlayerShopManager.h"
#include "game/frame/Fader.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/sound/Snd.h"
#include "game/menus/shop/CommonShopMenu.h"
#include "game/menus/shop/ShopPurchaseDialog.h"
#include "game/net/URLAccess.h"
#include "game/story/EventTalkKicker.h"
#include "game/story/TalkCharaAnimator.h"
#include "game/story/TalkMessage.h"
#include "game/story/ZazirTalkManager.h"

namespace game {

namespace {

// facial 1 to 7 (Normal to Shy) is the animation facial - 1; 0 and any
// other value show Normal.
TalkCharaAnimator::TalkCharaAnimeType AnimeOf(ShopFacialType facial) {
  // The range test precedes the cast, so facial 3 becomes animation 2, while an 8 in a data row
  // falls back instead of being cast to 7.
  const int f = static_cast<int>(facial);
  if (f < 1 || f > 7) return TalkCharaAnimator::TalkCharaAnimeType::Normal;
  return static_cast<TalkCharaAnimator::TalkCharaAnimeType>(f - 1);
}

}  // namespace

void Scene_Shop::Start() {
  engine::World& w = world();
  if (_EventTalkKicker.Get() == nullptr)
    if (engine::SceneObject* layer = w.Find(kTalkLayer))
      _EventTalkKicker.Reset(layer->GetComponent<EventTalkKicker>());
  Snd::Play(w, kBgm, Snd::CH::BGM, true);
  // The menu stays off until CoOpenCategory has given it a category and a list.
  if (CommonShopMenu* menu = _MenuShopNormal.Get()) menu->object().SetActive(false);
  StartRoutine(CoEntry());
}

engine::Routine Scene_Shop::CoEntry() {
  engine::World& w = world();
  // Giving up one frame keeps the story check out of Start itself.
  co_await engine::NextFrame();
  EventTalkKicker* kicker = _EventTalkKicker.Get();
  if (kicker == nullptr) w.log().Error("Scene_Shop: no EventTalkKicker in the scene; no story plays");
  const MstEventTalkGroup* group =
      kicker != nullptr ? kicker->GetCurrentEventTalkGroup(EventTalkPlace::Shop) : nullptr;
  // A missing kicker also ends up here, so the shop still opens without a story. Buttons stay dead
  // during the fade because their handlers ask for TOP.
  if (group == nullptr) {
    Fader::FadeIn(w);
    ChangeState(STATE::FADEIN);
    while (!Fader::isEnd(w)) co_await engine::NextFrame();
    ChangeState(STATE::TOP);
    StartTalk(ShopTalkTiming::Start);
    co_return;
  }
  ChangeState(STATE::EVENT);
  // Cleared before FireEvent, not after it: the story may finish while the fade is still running,
  // and the flag then lets the second wait end at once.
  event_done_ = false;
  kicker->FireEvent(group, Weak(this, [](Scene_Shop& s) { s.event_done_ = true; }));
  Fader::FadeIn(w);
  while (!Fader::isEnd(w)) co_await engine::NextFrame();
  while (!event_done_) co_await engine::NextFrame();
  // Saved here because the greeting can't be relied on for it: StartTalk returns early when no
  // talk is found, and a talk saves only at its end.
  w.State<GlobalData>().SaveData.Save();
  ChangeState(STATE::TOP);
  StartTalk(ShopTalkTiming::Start);
}

void Scene_Shop::OnClickShopNormal() {
  // The routine's first step leaves TOP, after which this and the other top-menu handlers do
  // nothing until CoBackToTop restores it.
  if (state_ != STATE::TOP) return;
  StartRoutine(CoOpenCategory(ShopCategory::Normal));
}

void Scene_Shop::OnClickShopSpecial() {
  if (state_ != STATE::TOP) return;
  StartRoutine(CoOpenCategory(ShopCategory::Special));
}

void Scene_Shop::OnTalkZazir() {
  // A free talk does not leave TOP, so another one may start while a balloon is open; talk_serial_
  // sorts out their callbacks.
  if (state_ != STATE::TOP) return;
  StartTalk(ShopTalkTiming::FreeTalk);
}

void Scene_Shop::OnButtonBackToHome() {
  if (state_ != STATE::TOP) return;
  StartRoutine(CoLeave());
}

void Scene_Shop::OnButtonBackOnSubMenu() {
  // Back is refused while the purchase window is open, since the state is then PURCHASE_DIALOG.
  if (state_ != STATE::SUBMENU) return;
  StartRoutine(CoBackToTop());
}

engine::Routine Scene_Shop::CoOpenCategory(ShopCategory category) {
  ChangeState(STATE::TOP_TO_SUBMENU);
  if (engine::Button* b = _FreeTalkButton.Get()) b->SetInteractable(false);
  if (engine::TweenAnimation* t = _TopTween.Get()) t->PlayBackwards();
  if (engine::TweenAnimation* t = _ZazirMoveTween.Get()) t->Restart();
  if (CommonShopMenu* menu = _MenuShopNormal.Get()) {
    // Category and list go in before SetActive, so the menu's OnEnable already finds the data it
    // has to show.
    menu->SetCategory(category);
    menu->UpdateShopMenu(PlayerShopManager::GetProductList(world(), category));
    menu->object().SetActive(true);
  }
  // The top menu must stay active for this half second, or its backward tween would not be seen;
  // only then is it hidden and SUBMENU opened to input.
  co_await engine::Seconds(kMenuSeconds);
  if (engine::SceneObject* top = _MenuTop.Get()) top->SetActive(false);
  ChangeState(STATE::SUBMENU);
}

engine::Routine Scene_Shop::CoBackToTop() {
  ChangeState(STATE::SUBMENU_TO_TOP);
  CommonShopMenu* menu = _MenuShopNormal.Get();
  if (menu != nullptr) menu->CloseTween();
  if (engine::TweenAnimation* t = _ZazirMoveTween.Get()) t->PlayBackwards();
  // Activated before its tween is started, the reverse of CoOpenCategory, where hiding comes last.
  if (engine::SceneObject* top = _MenuTop.Get()) top->SetActive(true);
  // The top menu comes back the way it went.
  if (engine::TweenAnimation* t = _TopTween.Get()) t->PlayForward();
  co_await engine::Seconds(kMenuSeconds);
  // The reference is read again rather than reusing the pointer taken before the wait, as the menu
  // may have gone meanwhile. Switching it off earlier would cut off CloseTween.
  if (CommonShopMenu* m = _MenuShopNormal.Get()) m->object().SetActive(false);
  ChangeState(STATE::TOP);
  if (engine::Button* b = _FreeTalkButton.Get()) b->SetInteractable(true);
}

// FADEOUT is never left here, so no other button can start a second transition. The wait is a
// fixed 1.5 seconds, whatever the length of the goodbye talk.
engine::Routine Scene_Shop::CoLeave() {
  ChangeState(STATE::FADEOUT);
  if (engine::Button* b = _FreeTalkButton.Get()) b->SetInteractable(false);
  StartTalk(ShopTalkTiming::End);
  co_await engine::Seconds(kLeaveSeconds);
  LeaveTo(SceneControl::SCENE::HOMEMENU, Weak(this, [](Scene_Shop& s) {
            if (CommonShopMenu* menu = s._MenuShopNormal.Get()) menu->SaveLookProduct();
          }));
}

void Scene_Shop::OnClickBuy(const MstShopLineup& product) {
  if (state_ != STATE::SUBMENU) return;
  // Set before the window is requested, so a second tap on a buy button during its creation is
  // refused. The line-up is captured by value because the callback may run after the caller's
  // reference has ended.
  ChangeState(STATE::PURCHASE_DIALOG);
  PrefabFactory::CreateFor(
      *this, ShopPurchaseDialog::kTemplateName, PrefabFactory::PrefabType::Dialog,
      [product](Scene_Shop& s, engine::SceneObject* created) {
        ShopPurchaseDialog* dialog =
            created != nullptr ? created->GetComponent<ShopPurchaseDialog>() : nullptr;
        // Both failures, no object and an object without the dialog component, must restore
        // SUBMENU; otherwise the back and buy handlers would refuse input for good.
        if (dialog == nullptr) {
          s.world().log().Error("Scene_Shop: the purchase window did not arrive; back to the line-up menu");
          if (created != nullptr) s.world().Destroy(created);
          s.ChangeState(STATE::SUBMENU);
          return;
        }
        created->SetParent(s._PurchaseDialogRoot.Get());
        dialog->SetData(product,
                        s.Weak(&s,
                               [](Scene_Shop& shop) {
                                 // The purchase is saved before any display work. RefreshAll then
                                 // redraws while input is still locked, and OnBuyComplete comes
                                 // last, once SUBMENU is back.
                                 shop.world().State<GlobalData>().SaveData.Save();
                                 CommonShopMenu* menu = shop._MenuShopNormal.Get();
                                 if (menu != nullptr) menu->RefreshAll();
                                 shop.ChangeState(STATE::SUBMENU);
                                 if (menu != nullptr) menu->OnBuyComplete();
                               }),
                        s.Weak(&s, [](Scene_Shop& shop) { shop.ChangeState(STATE::SUBMENU); }));
      });
}

void Scene_Shop::OnButtonTokuteiShouTori() {
  engine::World& w = world();
  const std::string url = URLAccess::TOKUTEI_URL(w);
  if (url.empty()) {
    w.log().Warning("Scene_Shop: no legal-notice address is set");
    return;
  }
  engine::UrlOpener::Of(w).OpenURL(url);
}

void Scene_Shop::SetForceButtons(bool enabled) {
  for (const auto& button : _TalkForceButtons)
    if (engine::Button* b = button.Get()) b->SetInteractable(enabled);
}

void Scene_Shop::PlayFacial(int line_index) {
  TalkCharaAnimator* anime = _ZazirAnime.Get();
  // The bounds test covers a page number with no matching line in _TalkList; the face then stays
  // as it is.
  if (anime == nullptr || line_index < 0 || line_index >= static_cast<int>(_TalkList.size())) return;
  anime->PlayAnimation(AnimeOf(_TalkList[static_cast<std::size_t>(line_index)]->facial));
}

void Scene_Shop::StartTalk(ShopTalkTiming timing) {
  engine::World& w = world();
  const MstShopTalkGroup* group = ZazirTalkManager::GetTalkGroup(w, timing);
  // Both early returns come before anything is changed, so a timing without a group or lines
  // leaves the current talk, its face and its button locks alone.
  if (group == nullptr) return;
  std::vector<const MstShopTalk*> lines = ZazirTalkManager::GetTalkListFromGroup(w, group->mst_id);
  if (lines.empty()) return;
  _TalkList = std::move(lines);
  SetForceButtons(!group->force);
  // The group counts as played from its start, not from its last page.
  w.State<GlobalData>().SaveData.shopData.AddPlayTalkGroup(group->mst_id);
  PlayFacial(0);
  std::vector<std::string> pages;
  pages.reserve(_TalkList.size());
  for (const MstShopTalk* line : _TalkList) pages.push_back(line->message);
  // Suppose a balloon holds serial 4 and a new talk raises the counter to 5: page reports from the
  // old one no longer match, so they can't change the face, grant a reward or unlock buttons that
  // the new talk has locked.
  const int serial = ++talk_serial_;
  const int reward_group = group->reward_group_id;
  TalkMessage::CreateTalkMessage(w, _TalkRoot.Get(), TalkMessage::TalkMessageCharaPossition::TopC,
                                 TalkMessage::TalkMessageType::Normal, std::move(pages),
                                 Weak(this, [serial, reward_group](Scene_Shop& s, int page) {
                                   if (serial == s.talk_serial_) s.OnTalkPage(reward_group, page);
                                 }));
}

// A page of 0 or more is a line being shown; a negative one marks the end of the talk.
void Scene_Shop::OnTalkPage(int reward_group_id, int page_index) {
  if (page_index >= 0) {
    PlayFacial(page_index);
    return;
  }
  engine::World& w = world();
  // Granted before the save so that the reward is part of it. A group id of 0 or less means no
  // reward, but the save and the unlocking still happen.
  if (reward_group_id > 0) PlayerItemManager::GetReward(w, reward_group_id);
  w.State<GlobalData>().SaveData.Save();
  SetForceButtons(true);
  if (TalkCharaAnimator* anime = _ZazirAnime.Get())
    anime->PlayAnimation(TalkCharaAnimator::TalkCharaAnimeType::Normal);
}

void Scene_Shop::Describe(engine::TypeBuilder<Scene_Shop>& t) {
  using T = Scene_Shop;
  // The strings are registered separately from the C++ names, so renaming a member does not change
  // them. OnClickBuy is absent because it takes a line-up and is called from code.
  t.Field("talk_root", &T::_TalkRoot)
      .Field("zazir_move_tween", &T::_ZazirMoveTween)
      .Field("talk_force_buttons", &T::_TalkForceButtons)
      .Field("zazir_anime", &T::_ZazirAnime)
      .Field("free_talk_button", &T::_FreeTalkButton)
      .Field("menu_top", &T::_MenuTop)
      .Field("top_tween", &T::_TopTween)
      .Field("menu_shop_normal", &T::_MenuShopNormal)
      .Field("purchase_dialog_root", &T::_PurchaseDialogRoot)
      .Field("event_talk_kicker", &T::_EventTalkKicker)
      .Action("OnClickShopNormal", &T::OnClickShopNormal)
      .Action("OnClickShopSpecial", &T::OnClickShopSpecial)
      .Action("OnTalkZazir", &T::OnTalkZazir)
      .Action("OnButtonBackToHome", &T::OnButtonBackToHome)
      .Action("OnButtonBackOnSubMenu", &T::OnButtonBackOnSubMenu)
      .Action("OnButtonTokuteiShouTori", &T::OnButtonTokuteiShouTori);
}

}  // namespace game
