#pragma once
#include <functional>

#include "engine/routine/Routine.h"
#include "game/frame/AppScene.h"
#include "game/frame/OwnerBound.h"
#include "game/frame/SceneControl.h"

namespace game {

// What every scene controller shares, whatever its states: the notices it
// opens and the way it leaves for another scene.
class SceneControllerBase : public AppScene {
 protected:
  // Opens an OK notice by message ids and runs then when it closes. A notice
  // that cannot be opened is logged and then runs at once, so a flow waiting
  // for the close never hangs.
  void OpenNoticeThen(int title, int body, int button, std::function<void()> then);
  // Closes the shutter, waits (fixed step by fixed step) for it to end, runs
  // at_close, then requests scene, which SceneControl loads on its next fixed
  // step. Without a shutter the request is made at once. The wait stops with
  // the controller. Returns the routine's handle.
  engine::RoutineId LeaveTo(SceneControl::SCENE scene, std::function<void()> at_close = {});

 private:
  engine::Routine CloseThenLeave(SceneControl::SCENE scene, std::function<void()> at_close);
};

// A scene controller with its own enumeration of states. Its count (cnt_)
// counts the fixed steps of the current state: ChangeState sets it to -1 and
// AppScene::FixedUpdate raises it after every step, so after a change made
// within a step (a state's end test) the next step reads 0; after one made
// between steps (a callback) the next step reads -1, then 0.
template <class STATE>
class SceneController : public SceneControllerBase {
 public:
  STATE State() const { return state_; }

 protected:
  void ChangeState(STATE s) {
    state_ = s;
    cnt_ = -1;
  }

  // A callback that runs the member f on this controller while it lives:
  // Weak(&Scene_Title::ErrorVersion).
  template <class Self, class... Args>
  std::function<void(Args...)> Weak(void (Self::*f)(Args...)) {
    return BindToOwner(*static_cast<Self*>(this), [f](Self& s, Args... args) { (s.*f)(args...); });
  }
  // A callback that runs f(self, args...) while this controller lives:
  // Weak(this, [](Scene_Title& t, bool agreed) { ... }).
  template <class Self, class F>
  auto Weak(Self* self, F f) {
    return BindToOwner(*self, std::move(f));
  }

  STATE state_{};
};

}  // namespace game
