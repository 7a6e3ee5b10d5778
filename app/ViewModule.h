#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

// What a run asks of the view: a window (with its sound) and frame pictures.
struct ViewRequest {
  bool window = false;
  std::string title;
  struct Snapshot {
    long frame = 0;
    std::string file;
  };
  std::vector<Snapshot> snapshots;
  float tile_cell_size = 50;
};

// The view of a run, made by the view module: it draws in the World's Draw
// stage from its making to its end.
class ViewSession {
 public:
  virtual ~ViewSession() = default;
  // Whether what was asked for opened (if not, error() says why).
  virtual bool ok() const = 0;
  virtual std::string error() const = 0;
  // Takes the window's pending events; false once it was asked to close.
  virtual bool PumpEvents() = 0;
};

// The view lives in a module of its own (libtouchgame_view.so beside the
// executable) that only a run which draws loads, so headless runs start
// without the window's libraries. Null, with the reason in *error, when the
// module cannot be loaded.
std::unique_ptr<ViewSession> OpenView(engine::World& world, const ViewRequest& request, std::string* error);

// The module's one entry point, looked up by this name.
inline constexpr const char* kViewEntry = "touchgame_open_view";
using ViewEntry = ViewSession* (*)(engine::World&, const ViewRequest&);

}  // namespace app
