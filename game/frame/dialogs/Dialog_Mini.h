#pragma once
#include <cstdint>
#include <string>

#include "engine/reflect/TypeFwd.h"
#include "game/frame/dialogs/DialogRoot.h"

namespace game {

// The self-closing notice: shown for close_time seconds of wall-clock time
// after its opening animation ended; then its animations on tween play
// backwards from their end, and when that run ends (OnFinishTween) the
// designer events and the callback run. It has no buttons.
class Dialog_Mini : public DialogBase {
 public:
  static void Describe(engine::TypeBuilder<Dialog_Mini>& t);
  float close_time = 6;  // seconds, wall clock
  engine::Ref<engine::Text> title_label;
  engine::Ref<engine::Text> message_label;
  std::string title;
  std::string message;
  engine::DesignerEvent events;
  DialogRoot::DialogCallBack callback;

  void Start() override;
  void Update() override;
  // Writes the texts into their widgets.
  void Refresh();
  // Wall-clock milliseconds of entering WAIT.
  std::int64_t StartTime() const { return start_time_; }

 protected:
  void OnOpened() override;
  void RunCompletion() override;

 private:
  std::int64_t start_time_ = 0;
};

}  // namespace game
