#pragma once
#include <cstdint>

namespace engine {

class World;

// The device's back button (a phone's back key; Escape in a window), World-held
// state (world.State<BackButton>()). A press injected between frames is seen
// by the next frame, and only by it, like a touch beginning.
class BackButton {
 public:
  explicit BackButton(World& world) : world_(world) {}
  void Press();
  // True during the frame that sees a press.
  bool WasPressed() const;
  int PressCount() const { return presses_; }

 private:
  World& world_;
  std::int64_t seen_frame_ = -1;
  int presses_ = 0;
};

}  // namespace engine
