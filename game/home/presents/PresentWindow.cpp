#include "game/home/presents/PresentWindow.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/home/presents/PresentListGetter.h"
#include "game/home/presents/PresentListItem.h"
#include "game/home/presents/PresentManager.h"
#include "game/net/ConnectionView.h"
#include "game/story/RewardGetter.h"

namespace game {

void PresentWindow::Awake() {
  present_receive_api_ = std::make_unique<Api::Request::Present::PresentReceive>(world());
}

void PresentWindow::Start() {
  if (engine::SceneObject* o = empty_text.Get()) o->SetActive(true);
  if (engine::RecyclingList* list = list_view.Get()) list->object().SetActive(false);
  SetReceivable(false);
  StartRoutine(CoRefresh());
}

void PresentWindow::OnDestroy() {
  if (is_receiving_) ConnectionView::End(world());
}

void PresentWindow::SetReceivable(bool on) {
  if (engine::Button* b = receive_button.Get()) b->SetInteractable(on);
}

void PresentWindow::Refresh() { StartRoutine(CoRefresh()); }

void PresentWindow::Bind(engine::SceneObject& item, int index) {
  const auto& list = world().State<GlobalData>().presentList;
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  if (PresentListItem* row = item.GetComponent<PresentListItem>())
    row->SetData(list[static_cast<std::size_t>(index)]);
}

engine::Routine PresentWindow::CoRefresh() {
  engine::World& w = world();
  if (const PresentListGetter* getter = PresentListGetter::Instance(w); getter && getter->IsUpdating()) {
    ConnectionView::Show(w);
    while (PresentListGetter::Instance(w) != nullptr && PresentListGetter::Instance(w)->IsUpdating())
      co_await engine::NextFrame();
    ConnectionView::End(w);
  }
  const int count = static_cast<int>(w.State<GlobalData>().presentList.size());
  engine::RecyclingList* list = list_view.Get();
  if (count == 0) {
    if (engine::SceneObject* o = empty_text.Get()) o->SetActive(true);
    if (list != nullptr) list->object().SetActive(false);
  } else {
    if (engine::SceneObject* o = empty_text.Get()) o->SetActive(false);
    if (list != nullptr) {
      list->object().SetActive(true);
      if (!is_initialized_list_view_) {
        const engine::Ref<PresentWindow> self(this);
        list->SetBinder([self](engine::SceneObject& item, int index) {
          if (PresentWindow* window = self.Get()) window->Bind(item, index);
        });
      }
      list->SetItemCount(count);
      if (auto* sv = list->object().GetComponent<engine::ScrollView>()) sv->SetVerticalNormalizedPosition(1);
      list->Layout(true);
      is_initialized_list_view_ = true;
    }
  }
  SetReceivable(count > 0);
}

void PresentWindow::OnButtonReceive() {
  if (is_receiving_ || is_close_) return;
  is_receiving_ = true;
  // A new receive has its own three retries.
  present_receive_api_->Reset();
  present_receive_api_->presentData = world().State<GlobalData>().presentList;
  StartRoutine(PresentReceiveApi());
}

engine::Routine PresentWindow::PresentReceiveApi() {
  engine::World& w = world();
  co_await engine::NextFrame();
  if (w.State<GlobalData>().SaveData.userData.userID.value_or(std::string()).empty()) {
    co_await CoRefresh();
    is_receiving_ = false;
    co_return;
  }
  ConnectionView::Show(w);
  Api::Request::Present::PresentReceive& api = *present_receive_api_;
  api.Request();
  while (api.IsApiWait()) co_await engine::NextFrame();
  if (!api.IsApiError()) {
    // What the server was told of is what is granted and recorded.
    const std::vector<PresentData> taken = api.presentData;
    PresentManager::ReceiveAll(w, taken);
    if (!taken.empty()) {
      if (RewardGetter* rewards = RewardGetter::Instance(w))
        rewards->GetReward(taken);
      else
        w.log().Error("present box: no reward popups; the received presents are not shown");
    }
    if (PresentListGetter* getter = PresentListGetter::Instance(w)) {
      getter->UpdateList();
      while (PresentListGetter::Instance(w) != nullptr && PresentListGetter::Instance(w)->IsUpdating())
        co_await engine::NextFrame();
    } else {
      w.State<GlobalData>().presentList =
          PresentManager::WithoutReceived(w, w.State<GlobalData>().presentList);
    }
    co_await engine::Seconds(kAfterReceiveSeconds);
    ConnectionView::End(w);
    co_await CoRefresh();
    is_receiving_ = false;
    co_return;
  }
  if (api.IsRetry()) {
    StartRoutine(PresentReceiveApi());  // the receive goes on: the flag stays set
    co_return;
  }
  engine::World* world_ptr = &w;
  api.ErrorAction(
      [world_ptr] {
        DialogRoot::OpenDialog_OK(*world_ptr, 32011, 32012, 32013,
                                  [world_ptr] { ConnectionView::End(*world_ptr); });
      },
      false);
  is_receiving_ = false;
}

void PresentWindow::OnButtonClose() {
  if (is_close_) return;
  is_close_ = true;
  if (engine::TweenAnimation* t = tween.Get()) t->PlayBackwardsFromEnd();
  StartRoutine(CloseWindow());
}

engine::Routine PresentWindow::CloseWindow() {
  co_await engine::Seconds(kCloseSeconds);
  if (on_finish_) on_finish_();
  world().Destroy(&object());
}

void PresentWindow::Describe(engine::TypeBuilder<PresentWindow>& t) {
  using C = PresentWindow;
  t.Field("list_view", &C::list_view)
      .Field("empty_text", &C::empty_text)
      .Field("tween", &C::tween)
      .Field("receive_button", &C::receive_button)
      .Action("OnButtonReceive", &C::OnButtonReceive)
      .Action("OnButtonClose", &C::OnButtonClose);
}

}  // namespace game
