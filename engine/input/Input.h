#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;

// An axis-aligned rectangle: lower-left corner and size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen. Positions are screen pixels, origin at the
// lower-left corner, y upwards.
struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  Vec2 delta;  // movement since the last frame
};

// Touch input and the screen's facts (World-held state: world.State<Input>()).
// A touch stays in the list from the frame it begins to the frame it ends:
// Began and Moved touches become Stationary at the end of each frame, Ended
// and Canceled ones leave. Injected changes are seen by the next frame's
// Update; a press and a release injected before one frame give a Began touch
// in that frame and an Ended one in the next, so no tap is lost.
//
// Multi-touch is on by default: every finger is reported. With it off only
// one touch is reported at a time (touchCount() is at most 1): a finger put
// down while a touch is listed is held back, unreported, and is reported as
// a touch beginning at its current place from the frame after the listed
// one has left, if it is still down then. A held-back finger that lifts is
// forgotten without a word.
class Input {
 public:
  static constexpr int kDefaultScreenWidth = 640;
  static constexpr int kDefaultScreenHeight = 960;

  explicit Input(World& world);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  static Input& Of(World& world);

  int touchCount() const { return static_cast<int>(touches_.size()); }
  // The touch at an index of the list; an index outside it is a logged error
  // and gives a canceled touch at the origin.
  const Touch& GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }
  // The touch with this id, or null.
  const Touch* FindTouch(int id) const;

  int screen_width() const { return screen_width_; }
  int screen_height() const { return screen_height_; }
  // Sizes below 1 pixel are refused (logged). The safe area becomes the whole screen.
  void SetScreenSize(int width, int height);
  // The part of the screen free of notches and rounded corners, in pixels.
  Rect safe_area() const { return safe_area_; }
  void SetSafeArea(Rect area);
  // Grows each time the screen size or the safe area changes.
  std::uint32_t screen_version() const { return screen_version_; }

  bool MultiTouchEnabled() const { return multi_touch_; }
  // Switching off keeps the first listed touch; the others still down are
  // held back (those already ended are dropped). Switching on lists the
  // held-back fingers at once as beginning touches.
  void SetMultiTouchEnabled(bool on);

  // ---- Injection (tests, input scripts, the window view) ----
  void Press(int id, Vec2 position);
  void Move(int id, Vec2 position);
  void Release(int id);
  void Cancel(int id);

  // End of frame: ages the touches (see the class comment).
  void EndFrame();

 private:
  Touch* Find(int id);
  Touch* FindHeld(int id);
  World& world_;
  int frame_work_id_ = 0;
  std::vector<Touch> touches_;
  std::vector<int> release_next_frame_;  // released in the frame they began
  std::vector<Touch> held_;              // down but not reported (multi-touch off), in order of pressing
  bool multi_touch_ = true;
  int screen_width_ = kDefaultScreenWidth;
  int screen_height_ = kDefaultScreenHeight;
  Rect safe_area_{0, 0, static_cast<float>(kDefaultScreenWidth), static_cast<float>(kDefaultScreenHeight)};
  std::uint32_t screen_version_ = 0;
  Touch missing_{0, TouchPhase::Canceled, {}, {}};
};

}  // namespace engine
