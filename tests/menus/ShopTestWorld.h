#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "game/data/GlobalData.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/PlayerQuestManager.h"
#include "game/frame/SceneControl.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/RewardDialog.h"
#include "game/menus/shop/CommonShopMenu.h"
#include "game/menus/shop/Scene_Shop.h"
#include "game/menus/shop/ShopPurchaseDialog.h"
#include "game/story/TalkMessage.h"
#include "tests/story/TalkTestWorld.h"

namespace shop_test {

using ShopState = game::Scene_Shop::STATE;

// The game World after its initial scene, run frame by frame with the wall
// clock moving with the frames; the shop is entered as the home menu enters
// it, through the scene control, and played with taps on its widgets.
struct ShopWorld : story_test::TalkWorld {
  static constexpr int kShopStory = 3001;

  game::SaveData& save() { return world->State<game::GlobalData>().SaveData; }
  game::GlobalData& global() { return world->State<game::GlobalData>(); }
  game::Scene_Shop* shop() { return Find<game::Scene_Shop>("Shop"); }
  game::CommonShopMenu* menu() { return Find<game::CommonShopMenu>("Shop/MenuShop"); }

  template <class T>
  T* Find(const std::string& path) {
    engine::SceneObject* o = world->Find(path);
    return o != nullptr ? o->GetComponent<T>() : nullptr;
  }
  // The first live component of the type under the dialog host.
  template <class D>
  D* OpenDialog() {
    game::DialogRoot* root = game::DialogRoot::Instance(*world);
    if (root == nullptr) return nullptr;
    std::vector<D*> found;
    root->object().GetComponentsInChildren<D>(found, false);
    return found.empty() ? nullptr : found.front();
  }
  game::ShopPurchaseDialog* dialog() {
    engine::SceneObject* root = world->Find("Shop/PurchaseDialogRoot");
    if (root == nullptr) return nullptr;
    std::vector<game::ShopPurchaseDialog*> found;
    root->GetComponentsInChildren<game::ShopPurchaseDialog>(found, false);
    return found.empty() ? nullptr : found.front();
  }

  // A player who has seen the shop's story already.
  void SkipShopStory() { game::EnsureList(save().eventTalkData.playedEventList).push_back(kShopStory); }
  void ClearArea(int area_id) {
    game::QuestAreaData cleared;
    cleared.area_id = area_id;
    cleared.clear_state = 2;
    save().questData.AddQuestAreaData(*world, cleared);
  }
  void SetHeld(int item_id, int amount) {
    const int have = game::PlayerItemManager::GetItemAmount(*world, item_id);
    if (have < amount) game::PlayerItemManager::AddItem(*world, item_id, amount - have);
    if (have > amount) game::PlayerItemManager::SubItem(*world, item_id, have - amount);
  }
  int Held(int item_id) { return game::PlayerItemManager::GetItemAmount(*world, item_id); }

  // Requests the shop and runs until its controller is awake.
  bool EnterShop() {
    game::SceneControl::SetNowScene(*world, game::SceneControl::SCENE::SHOP);
    return Until([&] { return world->CurrentSceneName() == "Scene_Shop" && shop() != nullptr; }, 60);
  }
  bool UntilState(ShopState s, int max_frames) {
    return Until([&] { return shop() != nullptr && shop()->CurrentState() == s; }, max_frames);
  }
  // Enters the shop and runs until its top menu takes taps.
  bool EnterToTop() { return EnterShop() && UntilState(ShopState::TOP, 120); }

  void TapPath(const std::string& path) {
    engine::SceneObject* o = world->Find(path);
    ASSERT_NE(o, nullptr) << path;
    Tap(*o);
  }
  bool Interactable(const std::string& path) {
    auto* b = Find<engine::Button>(path);
    EXPECT_NE(b, nullptr) << path;
    return b != nullptr && b->interactable;
  }
  // The shopkeeper's balloon shown now, or null.
  game::TalkMessage* balloon() { return game::TalkMessage::Instance(*world); }
  std::string Face() {
    auto* a = Find<engine::Animator>("Shop/Zazir/Chara/Face");
    return a != nullptr && a->HasCurrentState() ? a->CurrentState() : std::string();
  }
  // One tap on the balloon: completes the page being typed, or turns a
  // complete one.
  void TapBalloon() {
    game::TalkMessage* b = balloon();
    ASSERT_NE(b, nullptr);
    Tap(*b->object().Find("TapArea"));
  }
  // Waits for the page to be typed out, then turns it.
  void TurnPage() {
    ASSERT_TRUE(Until(
        [&] { return balloon() && balloon()->UpdateText() && balloon()->UpdateText()->IsComplete(); }, 600));
    TapBalloon();
  }
  // Taps the story talk's balloons and reward windows until pred holds.
  bool TapStoryUntil(const std::function<bool()>& pred, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
      if (pred()) return true;
      if (engine::SceneObject* area = StoryTapArea(); area && frames % 20 == 0) {
        Tap(*area);
        continue;
      }
      if (auto* r = OpenDialog<game::RewardDialog>(); r && frames % 40 == 0) {
        Tap(*r->object().Find("Panel/ButtonOK"));
        continue;
      }
      Frame();
    }
    return pred();
  }
  engine::SceneObject* StoryTapArea() {
    if (engine::SceneObject* balloon = world->Find("TalkLayer/EventTalkController/Baloon"))
      for (engine::SceneObject* c : balloon->children())
        if (engine::SceneObject* area = c->Find("TapArea"); area && area->activeInHierarchy()) return area;
    return nullptr;
  }
};

}  // namespace shop_test
