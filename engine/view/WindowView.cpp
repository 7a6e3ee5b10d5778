#include "engine/view/WindowView.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/draw/Drawing.h"
#include "engine/input/BackButton.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool MouseFinger::Handle(const SDL_Event& event) {
  Input& input = Input::Of(world_);
  auto at = [&](int x, int y) {
    const float w = static_cast<float>(input.screen_width()), h = static_cast<float>(input.screen_height());
    return Vec2{std::clamp(static_cast<float>(x), 0.0f, w - 1),
                std::clamp(h - 1 - static_cast<float>(y), 0.0f, h - 1)};
  };
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && down_) {
        input.Cancel(kMouseFinger);
        down_ = false;
      }
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && !down_) {
        input.Press(kMouseFinger, at(event.button.x, event.button.y));
        down_ = true;
      }
      return true;
    case SDL_MOUSEMOTION:
      if (down_) input.Move(kMouseFinger, at(event.motion.x, event.motion.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && down_) {
        input.Move(kMouseFinger, at(event.button.x, event.button.y));
        input.Release(kMouseFinger);
        down_ = false;
      }
      return true;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0) world_.State<BackButton>().Press();
      return true;
    default:
      return true;
  }
}

WindowView::WindowView(World& world, std::string title, ViewConfig config) : world_(world), finger_(world) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("no display can be opened (") + SDL_GetError() + ")";
    world_.log().Error("window: " + error_ + "; no window is shown");
    return;
  }
  video_started_ = true;
  // Without a display SDL falls back to a driver that shows nothing; a window
  // nobody sees is refused unless that driver was asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  const bool invisible =
      driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
                            SDL_strcmp(driver, "evdev") == 0);
  if (invisible && (chosen == nullptr || SDL_strcasecmp(chosen, driver) != 0)) {
    error_ = std::string(
                 "no display can be opened (DISPLAY and WAYLAND_DISPLAY name none that answers; the "
                 "video driver fell back to \"") +
             driver + "\")";
    world_.log().Error("window: " + error_ + "; no window is shown");
    return;
  }
  const Input& input = Input::Of(world_);
  logical_w_ = input.screen_width();
  logical_h_ = input.screen_height();
  // As large as fits nine tenths of the desktop's height, at most the screen size.
  float scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
    scale = std::min(1.0f, 0.9f * static_cast<float>(usable.h) / static_cast<float>(logical_h_));
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, static_cast<int>(logical_w_ * scale)),
                             std::max(1, static_cast<int>(logical_h_ * scale)), SDL_WINDOW_RESIZABLE);
  if (!window_) {
    error_ = std::string("the window cannot be opened (") + SDL_GetError() + ")";
    world_.log().Error("window: " + error_);
    return;
  }
  // No vertical sync: the run's own pacing sets the frame rate. The
  // accelerated renderer where the machine has one, else the software one;
  // both must paint into a texture.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_)
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) {
    error_ = std::string("no renderer for the window (") + SDL_GetError() + ")";
    world_.log().Error("window: " + error_);
    return;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0)
    world_.log().Info(std::string("window: the ") + info.name + " renderer" +
                      ((info.flags & SDL_RENDERER_ACCELERATED) != 0 ? " (accelerated)" : " (software)") +
                      " draws the frames");
  SDL_RenderSetLogicalSize(renderer_, logical_w_, logical_h_);
  MakeFrameTexture();
  painter_ = std::make_unique<FramePainter>(world_, renderer_, std::move(config));
  // After the draw list's own work, so each frame shows its own list.
  world_.State<Drawing>();
  world_.State<UiSystem>();
  work_id_ = world_.AddFrameWork(FrameStage::Draw, [this] { Present(); });
}

WindowView::~WindowView() {
  if (work_id_ >= 0) world_.RemoveFrameWork(work_id_);
  painter_.reset();
  if (frame_) SDL_DestroyTexture(frame_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // the last one out ends SDL's own services too
}

// The frame is painted at one pixel per screen unit into a texture of the
// screen's size, whatever the window's size, so no sprite is blitted scaled
// for the window; the texture then reaches the window in one scaled copy,
// letterboxed by the renderer's logical size. Without the texture (a renderer
// that refused one) the painter draws onto the window as it is.
void WindowView::MakeFrameTexture() {
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = SDL_CreateTexture(renderer_, SDL_GetWindowPixelFormat(window_), SDL_TEXTUREACCESS_TARGET,
                             logical_w_, logical_h_);
  if (!frame_)
    world_.log().Warning(std::string("window: no frame texture (") + SDL_GetError() +
                         "); sprites are drawn scaled to the window");
}

void WindowView::Present() {
  const Input& input = Input::Of(world_);
  if (input.screen_width() != logical_w_ || input.screen_height() != logical_h_) {
    logical_w_ = input.screen_width();
    logical_h_ = input.screen_height();
    SDL_RenderSetLogicalSize(renderer_, logical_w_, logical_h_);
    MakeFrameTexture();
  }
  // The painter clears the frame itself (to the camera's background).
  if (frame_) SDL_SetRenderTarget(renderer_, frame_);
  painter_->Paint();
  if (frame_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
}

bool WindowView::PumpEvents() {
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event))
    if (!finger_.Handle(event)) open = false;
  return open;
}

}  // namespace engine
