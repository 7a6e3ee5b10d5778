#include "game/frame/dialogs/Dialog_Mini.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/TweenAnimation.h"

namespace game {

void Dialog_Mini::Start() { Refresh(); }

void Dialog_Mini::Refresh() {
  SetText(title_label, title);
  SetText(message_label, message);
}

void Dialog_Mini::OnOpened() { start_time_ = world().clock().NowMillis(); }

void Dialog_Mini::Update() {
  if (state_ != STATE::WAIT) return;
  const double now = static_cast<double>(world().clock().NowMillis());
  if (static_cast<double>(start_time_) + static_cast<double>(close_time) * 1000.0 > now) return;
  state_ = STATE::CLOSE;
  std::vector<engine::TweenAnimation*> animations;
  TweenRoot().GetComponents(animations);
  if (animations.empty()) {
    // Nothing would report the end of the closing run; end now rather than stay open.
    world().log().Error("Dialog_Mini '" + object().Path() +
                        "': no animation on its animated root to close with");
    OnFinishTween();
    return;
  }
  for (engine::TweenAnimation* a : animations) a->PlayBackwardsFromEnd();
}

void Dialog_Mini::RunCompletion() {
  const engine::Ref<Dialog_Mini> self(this);
  RunEvents(events);
  if (self && callback) callback();
}

void Dialog_Mini::Describe(engine::TypeBuilder<Dialog_Mini>& t) {
  t.Base<DialogBase>()
      .Field("close_time", &Dialog_Mini::close_time)
      .Field("title_label", &Dialog_Mini::title_label)
      .Field("message_label", &Dialog_Mini::message_label);
}

}  // namespace game
