#pragma once
#include "engine/core/Component.h"

namespace game {

// Base of the scene controllers that count fixed steps. Subclasses call the
// base hooks from their own: Awake clears the counters, FixedUpdate advances
// them, SetMode changes the mode and restarts its counter. It has no
// per-frame hook, so a controller that needs none stays out of the frame's
// Update pass. Controllers with states of their own derive from
// SceneController<STATE> (game/frame/SceneController.h).
class AppScene : public engine::Component {
 public:
  void Awake() override {
    cnt_ = 0;
    mode_ = 0;
    current_cnt_ = 0;
  }
  void FixedUpdate() override {
    ++cnt_;
    ++current_cnt_;
  }
  void SetMode(int mode) {
    mode_ = mode;
    current_cnt_ = 0;
  }

  int Cnt() const { return cnt_; }
  int Mode() const { return mode_; }
  int CurrentCnt() const { return current_cnt_; }

 protected:
  int cnt_ = 0;          // fixed steps since waking (subclasses may reuse it per state)
  int mode_ = 0;         // the subclass's mode number
  int current_cnt_ = 0;  // fixed steps since the last SetMode
};

}  // namespace game
