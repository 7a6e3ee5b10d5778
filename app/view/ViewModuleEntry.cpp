// The view module: frame pictures, the window and its sound, over SDL2. It
// is loaded by the game executable when a run draws, and calls the engine
// that executable carries.
#include <optional>

#include "app/ViewModule.h"
#include "engine/core/World.h"
#include "engine/view/FrameSnapshots.h"
#include "engine/view/SoundOut.h"
#include "engine/view/WindowView.h"

namespace {

class Session : public app::ViewSession {
 public:
  Session(engine::World& world, const app::ViewRequest& request) {
    engine::ViewConfig config;
    config.tile_cell_size = request.tile_cell_size;
    if (!request.snapshots.empty()) {
      snapshots_.emplace(world, config);
      for (const auto& s : request.snapshots) snapshots_->Request(s.frame, s.file);
    }
    if (request.window) {
      window_.emplace(world, request.title, config);
      if (window_->ok()) sound_.emplace(world);
    }
  }
  bool ok() const override { return !window_ || window_->ok(); }
  std::string error() const override { return window_ ? window_->error() : std::string(); }
  bool PumpEvents() override { return !window_ || window_->PumpEvents(); }

 private:
  std::optional<engine::FrameSnapshots> snapshots_;
  std::optional<engine::WindowView> window_;
  std::optional<engine::SoundOut> sound_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) app::ViewSession* touchgame_open_view(
    engine::World& world, const app::ViewRequest& request) {
  return new Session(world, request);
}
