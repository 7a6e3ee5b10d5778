#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TweenAnimation.h"

namespace game {

// The agreement window of a new player ("SignUp", kind Dialog). Start is
// interactable only while the agreement toggle is on; the terms and privacy
// buttons open their pages. Start or close plays the opening animation
// backwards, waits half a second (scaled time), calls the finish callback
// with whether the player agreed, and destroys the window; a press once
// closing is ignored.
class SignUpWindow : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<SignUpWindow>& t);
  using OnFinish = std::function<void(bool isAgreed)>;

  engine::Ref<engine::TweenAnimation> tween;
  engine::Ref<engine::Button> start_button;
  engine::Ref<engine::Toggle> toggle;  // the agreement toggle

  void SetFinishEvent(OnFinish on_finish) { on_finish_ = std::move(on_finish); }
  void OnCheckChanged(bool is_on);
  // The toggle's change event: reads the toggle's state.
  void OnToggleChanged();
  void OnButtonTerms();
  void OnButtonPrivacyPolicy();
  void OnButtonClose();
  void OnButtonStart();
  bool IsClose() const { return is_close_; }
  bool IsStartGame() const { return is_start_game_; }

  void Start() override;

 private:
  engine::Routine CloseWindow();
  OnFinish on_finish_;
  bool is_close_ = false;
  bool is_start_game_ = false;
};

}  // namespace game
