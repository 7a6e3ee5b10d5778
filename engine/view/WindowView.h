#pragma once
#include <memory>
#include <string>

#include "engine/view/FramePainter.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace engine {

class World;

// The left mouse button as one finger (id kMouseFinger), through the same
// injection an input script uses (Input::Press, Move, Release): down begins
// the touch, moving with the button held moves it, up ends it; the window
// losing the mouse's focus while the button is held cancels it. Positions
// are the renderer's logical pixels (the screen size), y turned upwards and
// clamped into the screen. Escape presses the back button. Handle is false
// for the event that asks to close the window.
class MouseFinger {
 public:
  static constexpr int kMouseFinger = 0;
  explicit MouseFinger(World& world) : world_(world) {}
  bool Handle(const SDL_Event& event);
  bool Down() const { return down_; }

 private:
  World& world_;
  bool down_ = false;
};

// A window that shows the World's frames, drawn by the view's painter in the
// Draw stage of every frame and scaled to the window with letterboxing (the
// logical size is the Input's screen size, 640x960 by default). Closing the
// window is reported by PumpEvents between frames, so a run ends after a
// whole frame, never inside one (a save being written is never cut).
class WindowView {
 public:
  WindowView(World& world, std::string title, ViewConfig config = {});
  ~WindowView();
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;

  // Whether the window opened (if not, the reason was logged and is error()).
  // No display (DISPLAY and WAYLAND_DISPLAY unset or not answering) is a
  // failure, unless SDL_VIDEODRIVER names the invisible driver SDL fell
  // back to ("offscreen" for tests).
  bool ok() const { return renderer_ != nullptr; }
  const std::string& error() const { return error_; }
  // Takes the window's pending events; false once it was asked to close.
  bool PumpEvents();
  FramePainter* painter() { return painter_.get(); }
  // Paints the World's current frame and shows it (every frame's Draw stage
  // does this; a benchmark may paint the same frame again).
  void Present();
  // The window itself, for resizing it as a person would.
  SDL_Window* sdl_window() { return window_; }

 private:
  void MakeFrameTexture();

  World& world_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;  // the frame painted at the screen's size
  std::unique_ptr<FramePainter> painter_;
  MouseFinger finger_;
  int work_id_ = -1;
  int logical_w_ = 0;
  int logical_h_ = 0;
  bool video_started_ = false;
  std::string error_;
};

}  // namespace engine
