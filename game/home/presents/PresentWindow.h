#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TweenAnimation.h"
#include "game/net/ApiRequests.h"

namespace game {

// The present box "Present": the presents waiting (GlobalData::presentList)
// in a scrolling list, or the empty text, and one button that receives them
// all. A receive grants and records exactly the presents the server was
// told of (the request's presentData), whatever list fetch lands meanwhile;
// it queues one reward dialog per present, fetches the list again and shows
// it. While a receive (with its retries) runs, a second tap does nothing; the
// receive button is off until the first refresh has shown the list.
class PresentWindow : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<PresentWindow>& t);
  using OnFinish = std::function<void()>;
  static constexpr double kAfterReceiveSeconds = 1;
  static constexpr double kCloseSeconds = 0.5;

  engine::Ref<engine::RecyclingList> list_view;
  engine::Ref<engine::SceneObject> empty_text;
  engine::Ref<engine::TweenAnimation> tween;
  engine::Ref<engine::Button> receive_button;

  void Awake() override;
  void Start() override;
  // A window closed during a receive ends its connection strip.
  void OnDestroy() override;
  void SetFinishEvent(OnFinish on_finish) { on_finish_ = std::move(on_finish); }
  void Refresh();
  void OnButtonReceive();
  void OnButtonClose();

  bool IsReceiving() const { return is_receiving_; }
  bool IsClose() const { return is_close_; }
  Api::Request::Present::PresentReceive& Api() { return *present_receive_api_; }

 private:
  engine::Routine CoRefresh();
  engine::Routine PresentReceiveApi();
  engine::Routine CloseWindow();
  void Bind(engine::SceneObject& item, int index);
  void SetReceivable(bool on);

  OnFinish on_finish_;
  std::unique_ptr<Api::Request::Present::PresentReceive> present_receive_api_;
  bool is_receiving_ = false;
  bool is_close_ = false;
  bool is_initialized_list_view_ = false;
};

}  // namespace game
